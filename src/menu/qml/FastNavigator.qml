import QtQuick
import Lectern.Movie
import Lectern.Menu

// The quick grid: a white panel with a title bar and its close button, the thumbnails five to a
// row in the mask, and the drag handle of the content scroller at the right.
FastNavigator {
    width: 800
    height: 554

    RectangleShape {
        objectName: "panel"
        width: 800; height: 554; radius: 14
        fillColor: "#ffffff"
        shadow.enabled: true; shadow.distance: 6; shadow.angle: 90
        shadow.blurX: 24; shadow.blurY: 24; shadow.alpha: 0.3; shadow.color: "#0b1220"
    }
    RectangleShape {
        objectName: "titleBar"
        width: 800; height: 52; radius: 14
        fillColor: "#1d2b45"
        RectangleShape { y: 38; width: 800; height: 14; fillColor: "#1d2b45" }
    }
    TextField {
        objectName: "title"
        x: 24; y: 14
        width: 400; height: 26
        fontFamily: "Arial"; fontSize: 16; bold: true; letterSpacing: 0.5
        color: "#ffffff"
        text: "All topics"
    }
    MovieButton {
        objectName: "closeBtn"
        x: 754; y: 10
        width: 32; height: 32
        RectangleShape {
            objectName: "up"
            width: 32; height: 32; radius: 16
            fillColor: "#2b3b5e"
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: 45; fillColor: "#cfe3ff" }
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: -45; fillColor: "#cfe3ff" }
        }
        RectangleShape {
            objectName: "over"
            width: 32; height: 32; radius: 16
            fillColor: "#3d5488"
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: 45; fillColor: "#ffffff" }
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: -45; fillColor: "#ffffff" }
        }
        RectangleShape {
            objectName: "down"
            width: 32; height: 32; radius: 16
            fillColor: "#2f6fed"
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: 45; fillColor: "#ffffff" }
            RectangleShape { x: 8; y: 15; width: 16; height: 2.5; radius: 1; rotation: -45; fillColor: "#ffffff" }
        }
    }
    RectangleShape {
        objectName: "well"
        x: 24; y: 64
        width: 736; height: 474; radius: 10
        fillColor: "#eef1f6"
    }
    // A plain item: what its clip hides is not hit by the pointer either.
    Item {
        objectName: "mask_mc"
        x: 32; y: 66
        width: 720; height: 470
        clip: true
        View { objectName: "thumbsContainer"; x: 39; y: 6; width: 642; height: 464 }
    }
    View {
        objectName: "scroller_mc"
        x: 768; y: 66
        width: 12; height: 470
        RectangleShape { objectName: "limits_mc"; x: 3; width: 6; height: 470; radius: 3; fillColor: "#dde2ea" }
        RectangleShape { objectName: "dragable_mc"; width: 12; height: 64; radius: 6; fillColor: "#2f6fed" }
    }
}
