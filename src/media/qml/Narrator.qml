import QtQuick
import Lectern.Media
import "." as Layouts

// The presenter: a player of its own, drawn with a soft frame when it shows a picture.
Narrator {
    width: 160
    height: 120

    Layouts.VideoPlayer { objectName: "videoPlayer"; width: 160; height: 120 }
}
