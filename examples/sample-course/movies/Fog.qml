import QtQuick
import Lectern.Movie

// A layer of fog drifting left: two copies of the artwork side by side, moved from 0 to minus
// half the layer's width over `duration` seconds, again and again, so that each pass shifts it
// by exactly one copy and no seam shows. `offset` places the artwork vertically (read when the
// layer is made).
Item {
    id: fog
    property real duration: 10
    property real offset: 100
    property Component artwork: Fog1 { }
    readonly property real copyWidth: first.item ? first.item.width : 0
    width: 2 * copyWidth
    height: first.item ? first.item.height : 0

    Loader { id: first; sourceComponent: fog.artwork }
    Loader { id: second; sourceComponent: fog.artwork; x: fog.copyWidth }
    Component.onCompleted: { first.y = offset; second.y = offset }

    NumberAnimation on x {
        id: drift
        from: 0
        to: -fog.width / 2
        duration: fog.duration * 1000
        loops: Animation.Infinite
        running: fog.copyWidth > 0 && fog.duration > 0
    }
}
