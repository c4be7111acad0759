import QtQuick
import Lectern.Movie

// A starting point for a Template 12 screen: the screen's texts content_1, content_2, ...
// (lower-case c) go into the boxes of the same names, each holding a TextField named "txt";
// "stepnext" leads on (the room's forward button stays hidden).
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 1

    RectangleShape { x: 560; y: 130; width: 460; height: 380; radius: 12; fillColor: "#ffffff"
                     lineColor: "#c8ced8"; lineWidth: 2 }
    Item { objectName: "content_1"; x: 590; y: 160
           TextField { objectName: "txt"; width: 400; height: 140; wordWrap: true; multiline: true } }
    Item { objectName: "content_2"; x: 590; y: 320
           TextField { objectName: "txt"; width: 400; height: 140; wordWrap: true; multiline: true } }
    MovieButton {
        objectName: "stepnext"
        x: 870; y: 540; width: 150; height: 44
        RectangleShape { objectName: "up"; width: 150; height: 44; radius: 22; fillColor: "#2e8b57"
            TextField { y: 11; width: 150; height: 24
                htmlText: "<p align='center'><font face='Arial' size='16' color='#ffffff'><b>Go on</b></font></p>" } }
    }
}
