import QtQuick

// The strip's touch-drag scroller: sideways only, no overshoot, and a flick that slows down hard.
Flickable {
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    flickDeceleration: 4000
    maximumFlickVelocity: 2500
    pressDelay: 0
}
