#include "shell/Pictures.h"

namespace {
// The format is known, so no reader guesses it (the help icon's name has no extension).
Picture Cached(Picture& pic, const char* fileName, const char* format) {
    if (!pic)
        pic = Pictures::OpenFromApp(QString::fromLatin1(fileName), format);
    return pic;
}
} // namespace

Picture canvashandwriting() {
    static Picture pic;
    return Cached(pic, "canvashandwriting.png", "png");
}

Picture i1x() {
    static Picture pic;
    return Cached(pic, "i1x", "png");
}

Picture tessilonbutton() {
    static Picture pic;
    return Cached(pic, "tessilonbutton.gif", "gif");
}
