import QtQuick
import Lectern.Media

// The background layer spans the scene; its picture may reach beyond it to cover it.
BackgroundImages {
    width: 1070
    height: 650
}
