import QtQuick
import Lectern.Movie
import Lectern.Media
import "." as Layouts

// The presenter: a player of its own on a white card with a soft shadow, the card as large as
// the picture.
Narrator {
    width: player.width
    height: player.height

    RectangleShape {
        objectName: "frame"
        x: -4; y: -4
        width: player.width + 8; height: player.height + 8
        radius: 6
        fillColor: "#ffffff"
        visible: player.width > 0
        shadow.enabled: true; shadow.distance: 3; shadow.angle: 90
        shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.3; shadow.color: "#0b1220"
    }
    Layouts.VideoPlayer { id: player; objectName: "videoPlayer" }
}
