import QtQuick
import Lectern.Movie
import Lectern.Menu

// A thumbnail's label: a caption band across the middle of the picture; in its top right
// corner a ring once the screen has been visited, a green tick once it is complete.
ThumbButton {
    EllipseShape {
        objectName: "visitedMark"
        visible: false
        width: 14; height: 14
        fillColor: "#ffffff"; lineColor: "#2f6fed"; lineWidth: 3
    }
    EllipseShape {
        objectName: "doneMark"
        visible: false
        width: 18; height: 18
        fillColor: "#1f9d62"; lineColor: "#ffffff"; lineWidth: 1.5
        RectangleShape { x: 3.5; y: 9; width: 6; height: 2.5; radius: 1; rotation: 45; fillColor: "#ffffff" }
        RectangleShape { x: 6.5; y: 7.5; width: 9; height: 2.5; radius: 1; rotation: -50; fillColor: "#ffffff" }
    }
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
