import QtQuick
import Lectern.Movie
import Lectern.Menu

// A thumbnail's label: a caption band across the middle of the picture.
ThumbButton {
    Caption {
        objectName: "label"
        fontFamily: "Arial"
        fontSize: 10
        bold: true
        color: "#ffffff"
        background: true
        backgroundColor: "#a6101b2e"
    }
}
