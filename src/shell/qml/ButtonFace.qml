import QtQuick
import Lectern.Movie

// The look of the app's buttons: a filled (primary) or outlined pill with a centred label.
View {
    id: face
    property string text
    property bool primary: true
    width: parent ? parent.width : 200
    height: parent ? parent.height : 48
    RectangleShape {
        width: face.width; height: face.height; radius: 10
        fillColor: face.primary ? "#2f6fed" : "#ffffff"
        lineColor: face.primary ? "#2f6fed" : "#9aa6ba"; lineWidth: 1
    }
    TextField {
        x: 8; y: (face.height - height) / 2
        width: face.width - 16; height: 24
        fontFamily: "Arial"; fontSize: 17; bold: true
        color: face.primary ? "#ffffff" : "#1d2b45"
        align: TextField.AlignCenter
        text: face.text
    }
}
