#include "Pictures.h"

namespace {
Picture Cached(Picture& pic, const char* fileName) {
    if (!pic)
        pic = Pictures::OpenFromApp(QString::fromLatin1(fileName));
    return pic;
}
} // namespace

Picture canvashandwriting() {
    static Picture pic;
    return Cached(pic, "canvashandwriting.png");
}

Picture i1x() {
    static Picture pic;
    return Cached(pic, "i1x");
}

Picture tessilonbutton() {
    static Picture pic;
    return Cached(pic, "tessilonbutton.gif");
}
