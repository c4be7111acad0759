import QtQuick
import Lectern.Movie
import Lectern.Shell

// The app's logo centred in a box of 96 (the design's own when the app has none).
View {
    id: box
    width: parent ? parent.width : 96
    height: 96
    Logo {
        objectName: "logo"
        x: box.width / 2; y: 48
        RectangleShape {
            objectName: "default_logo"
            x: -48; y: -48; width: 96; height: 96; radius: 22
            fillColor: "#2f6fed"
            TextField {
                x: 0; y: 22; width: 96; height: 52
                fontFamily: "Arial"; fontSize: 44; bold: true; color: "#ffffff"
                align: TextField.AlignCenter
                text: "L"
            }
        }
    }
}
