import QtQuick
import Lectern.Movie

// The white card the views put their content on.
RectangleShape {
    radius: 14
    fillColor: "#ffffff"; lineColor: "#dde2ea"; lineWidth: 1
    shadow.enabled: true; shadow.distance: 3; shadow.angle: 90
    shadow.blurX: 12; shadow.blurY: 12; shadow.alpha: 0.18; shadow.color: "#0b1220"
}
