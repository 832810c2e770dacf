// The whole-click floor: a plain Qt window the size of Liramond's main window with one button.
// A click changes its caption and, when activating, shows a message box with Liramond's texts,
// attached to the window the same way; a click that deactivates only changes the caption. No
// font work: bench/click.py subtracts this click from Liramond's and compares the rest with the
// font work's own floor. Linked with Qt Widgets alone. The argument "--at X" places the window
// X pixels from the screen's left, beside Liramond's rather than over it.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(710, 664);
    QPushButton button(QStringLiteral("Activate fonts"), &window);
    button.setGeometry(560, 621, 140, 20);
    bool activated = false;
    QObject::connect(&button, &QPushButton::clicked, &window, [&] {
        activated = !activated;
        button.setText(activated ? QStringLiteral("Deactivate fonts")
                                 : QStringLiteral("Activate fonts"));
        if (!activated)
            return;
        QMessageBox box(&window);
        box.setIcon(QMessageBox::Information);
        box.setText(QStringLiteral("All fonts in the app have been activated."));
        box.setInformativeText(
            QStringLiteral("They now appear in the all standard applications Fonts menu. "));
        box.setWindowModality(Qt::WindowModal);
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        box.exec();
    });
    if (argc > 2 && std::strcmp(argv[1], "--at") == 0)
        window.move(std::atoi(argv[2]), 0);
    window.show();
    return QApplication::exec();
}
