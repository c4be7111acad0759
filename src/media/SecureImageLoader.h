#pragma once

#include "media/SecureLoader.h"

#include <pugixml.hpp>

namespace media {

// A SecureLoader for one picture element of a screen (`Image`, `Flash`, `img` or `Image_N`),
// with the element's settings read once, at construction.
class SecureImageLoader : public SecureLoader
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(int imageX READ imageX CONSTANT)
    Q_PROPERTY(int imageY READ imageY CONSTANT)
    Q_PROPERTY(int imageWidth READ imageWidth CONSTANT)
    Q_PROPERTY(int imageHeight READ imageHeight CONSTANT)
    Q_PROPERTY(QString imageName READ imageName CONSTANT)
    Q_PROPERTY(QString imageTargetId READ imageTargetId CONSTANT)
    Q_PROPERTY(QString imageOnClick READ imageOnClick CONSTANT)
    Q_PROPERTY(bool imageIsButton READ imageIsButton CONSTANT)
    Q_PROPERTY(QString imageText READ imageText CONSTANT)
    Q_PROPERTY(quint32 imageTextColor READ imageTextColor CONSTANT)
public:
    explicit SecureImageLoader(pugi::xml_node element, QQuickItem *parent = nullptr);

    // The picture's file, relative to the course folder (the element's text).
    QString path() const { return _path; }
    int imageX() const { return _x; }
    int imageY() const { return _y; }
    int imageWidth() const { return _width; }
    int imageHeight() const { return _height; }
    QString imageName() const { return _name; }
    QString imageTargetId() const { return _targetId; }
    // The click script (attribute onClick).
    QString imageOnClick() const { return _onClick; }
    bool imageIsButton() const { return !_targetId.isEmpty() || !_onClick.isEmpty(); }
    // The label drawn over a picture button, and its colour (0xRRGGBB).
    QString imageText() const { return _text; }
    quint32 imageTextColor() const { return _textColor; }

    // Loads the picture's course path (the loader puts the course path in front). Once loaded, the
    // content is stretched to exactly imageWidth x imageHeight when both are above 0; otherwise it
    // keeps its own size.
    void loadImage();

private:
    void fit();

    QString _path;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
    QString _name;
    QString _targetId;
    QString _onClick;
    QString _text;
    quint32 _textColor = 0;
};

} // namespace media
