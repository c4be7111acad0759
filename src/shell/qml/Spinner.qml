import QtQuick
import QtQuick.Shapes
import Lectern.Movie

// A turning arc (while it is shown).
View {
    id: spinner
    width: 56; height: 56
    EllipseShape { width: 56; height: 56; fillColor: "#ffffff"; lineColor: "#dde2ea"; lineWidth: 1 }
    Shape {
        id: arc
        x: 8; y: 8; width: 40; height: 40
        ShapePath {
            strokeColor: "#2f6fed"; strokeWidth: 5; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: 20; centerY: 20; radiusX: 16; radiusY: 16; startAngle: 0; sweepAngle: 270 }
        }
        RotationAnimation on rotation {
            from: 0; to: 360; duration: 900; loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
