import QtQuick
import Lectern.Movie
import Lectern.Menu

// The strip: a dark panel with the categories along its top, the row of thumbnails in its mask
// and the maximise button at the right end. The tab above the panel peeks out of the bottom edge
// while the strip is closed, so that the learner knows where the menu is.
Navigator {
    width: 800
    height: 140

    RectangleShape {
        objectName: "tab"
        x: 580; y: -15
        width: 110; height: 24; radius: 8
        fillColor: "#1d2b45"
    }
    TextField {
        objectName: "tabLabel"
        x: 580; y: -15
        width: 110; height: 15
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 8; bold: true; letterSpacing: 2
        color: "#9fc3ee"
        text: "MENU"
    }
    RectangleShape {
        objectName: "panel"
        width: 800; height: 140; radius: 10
        fillColor: "#1d2b45"
        shadow.enabled: true; shadow.distance: 2; shadow.angle: 270
        shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.35; shadow.color: "#0b1220"
    }
    View { objectName: "catHolder"; x: 10; y: 2; width: 560; height: 16 }
    // A plain item: what its clip hides is not hit by the pointer either.
    Item {
        objectName: "menuMask"
        y: 18
        width: 756; height: 76
        clip: true
        View { objectName: "thumbsContainer"; x: 5; y: 1; width: 746; height: 100 }
    }
    MovieButton {
        objectName: "maximizeBtn"
        x: 764; y: 30
        width: 28; height: 28
        RectangleShape {
            objectName: "up"
            width: 28; height: 28; radius: 7
            fillColor: "#2b3b5e"
            Grid {
                x: 7; y: 7; columns: 2; spacing: 3
                Repeater { model: 4; RectangleShape { width: 5.5; height: 5.5; radius: 1; fillColor: "#cfe3ff" } }
            }
        }
        RectangleShape {
            objectName: "over"
            width: 28; height: 28; radius: 7
            fillColor: "#3d5488"
            Grid {
                x: 7; y: 7; columns: 2; spacing: 3
                Repeater { model: 4; RectangleShape { width: 5.5; height: 5.5; radius: 1; fillColor: "#ffffff" } }
            }
        }
        RectangleShape {
            objectName: "down"
            width: 28; height: 28; radius: 7
            fillColor: "#2f6fed"
            Grid {
                x: 7; y: 7; columns: 2; spacing: 3
                Repeater { model: 4; RectangleShape { width: 5.5; height: 5.5; radius: 1; fillColor: "#ffffff" } }
            }
        }
    }
}
