/*
 * Builds the trial window as a shared instance. Layout sets a resizable 600×400 document window.
 * CreateControls makes the sample text area, the explanation label and the OK and Cancel buttons,
 * and wires each control's events to the matching handler. The text's family follows App().fonte:
 * when the text area opens, ShowFamilyOfFonte applies that family and records its name in
 * App().police. Each key press then reapplies App().police, so typed text keeps the family.
 */
#include "fonts/Play.h"

#include "fonts/FontTable.h"
#include "shell/App.h"

#include <QStringList>

Play& Play::Instance() {
    return SharedInstance<Play>();
}

void Play::Layout() {
    ApplyProperties({.Width = 600,
                     .Height = 400,
                     .MinimumWidth = 64,
                     .MinimumHeight = 64,
                     .MaximumWidth = 32000,
                     .MaximumHeight = 32000,
                     .Type = Document,
                     .Title = QStringLiteral("Try it out"),
                     .HasCloseButton = true,
                     .HasMaximizeButton = false,
                     .HasMinimizeButton = true,
                     .Resizeable = true,
                     .Visible = true,
                     .BackgroundColor = std::nullopt});
}

void Play::CreateControls() {
    CreateControls0();
}

void Play::CreateControls0() {
    m_textArea1 = new TextArea(Content());
    AddControl(*m_textArea1, QStringLiteral("TextArea1"));
    // The area keeps a 20-pixel margin on both sides of the 600-wide window: 20 + 560 = 580.
    TextArea1().SetBounds(20, 103, 560, 242);
    TextArea1().SetValue(QStringLiteral("The quick brown fox jumps over a lazy dog."));
    // This family holds only until the Open event, when ShowFamilyOfFonte replaces it with the
    // family of the row clicked.
    TextArea1().SetTextFont(QStringLiteral("Dorvessa"));
    TextArea1().SetFontSize(50);
    TextArea1().SetHasVerticalScrollbar(true);
    TextArea1().SetHasHorizontalScrollbar(false);
    TextArea1().SetReadOnly(false);
    TextArea1().SetAllowTabs(false);
    TextArea1().SetTextColor(Qt::black);
    TextArea1().SetBackgroundColor(Qt::white);
    // Each handler captures this and reaches its control through the accessor, not the raw
    // pointer.
    TextArea1().Open = [this] { TextArea1_Open(TextArea1()); };
    TextArea1().KeyDown = [this](const QString& key) {
        // The handler's boolean is handed back to the text area unchanged.
        return TextArea1_KeyDown(TextArea1(), key);
    };
    TextArea1().KeyUp = [this](const QString& key) { TextArea1_KeyUp(TextArea1(), key); };

    m_pushButton1 = new PushButton(Content());
    AddControl(*m_pushButton1, QStringLiteral("PushButton1"));
    PushButton1().SetBounds(500, 360, 80, 20);
    PushButton1().SetCaption(QStringLiteral("OK"));
    PushButton1().SetDefault(true);
    PushButton1().SetCancel(false);
    PushButton1().Action = [this] { PushButton1_Action(PushButton1()); };

    m_label1 = new Label(Content());
    AddControl(*m_label1, QStringLiteral("Label1"));
    Label1().SetBounds(20, 7, 553, 70);
    Label1().SetMultiline(true);
    Label1().SetTextAlignment(Label::AlignDefault);
    Label1().SetTextColor(Qt::black);
    Label1().SetTransparent(false);
    // The paragraphs are separated by carriage returns, not line feeds.
    Label1().SetValue(QStringLiteral(
        "Type a few words to see how the font feels. Once the font is installed, it will work the "
        "same way in your word processor and other Mac OS X programs. Do not worry about the "
        "lower part of characters being cut on the left margin. They will print fine.\r"
        "If you are satisfied, click OK to install. Cancel to come back.\r"));

    m_pushButton2 = new PushButton(Content());
    AddControl(*m_pushButton2, QStringLiteral("PushButton2"));
    PushButton2().SetBounds(20, 360, 80, 20);
    PushButton2().SetCaption(QStringLiteral("Cancel"));
    PushButton2().SetDefault(false);
    PushButton2().SetCancel(true);
    PushButton2().Action = [this] { PushButton2_Action(PushButton2()); };

    // Focus order follows the designed tab indexes.
    setTabOrder(&TextArea1(), &PushButton1());
    setTabOrder(&PushButton1(), &PushButton2());
}

// The family is settled here and whenever another row is pressed while the window is open;
// the key handlers reapply it.
void Play::TextArea1_Open(TextArea&) {
    ShowFamilyOfFonte();
}

void Play::ShowFamilyOfFonte() {
    // The family is looked up once each for the font and for App().police, from the same index, so
    // the shown family and the recorded one agree. An index outside 1 to 12 makes both empty.
    TextArea1().SetTextFont(FontTable::Family(App().fonte));
    App().police = FontTable::Family(App().fonte);
}

bool Play::TextArea1_KeyDown(TextArea&, const QString&) {
    // The whole area, not only the new character, is set to the recorded family before each key.
    TextArea1().SetTextFont(App().police);
    return false;
}

// Puts the character before the caret in the family too; a selection collapses to its start.
void Play::TextArea1_KeyUp(TextArea&, const QString&) {
    // For example, with the caret at 5, the code selects the single character at 4, sets its font,
    // and then puts the caret back at 5 with nothing selected. At 0 there is no character before
    // the caret, so nothing changes.
    const qint64 s = TextArea1().SelStart();
    if (s > 0) {
        TextArea1().SetSelStart(s - 1);
        TextArea1().SetSelLength(1);
        TextArea1().SetSelTextFont(App().police);
        TextArea1().SetSelStart(s);
        TextArea1().SetSelLength(0);
    }
}

// These accessors dereference the pointers set in CreateControls0, so the handlers rely on the
// controls having been made first.
TextArea& Play::TextArea1() const {
    return Kept(m_textArea1);
}
PushButton& Play::PushButton1() const {
    return Kept(m_pushButton1);
}
Label& Play::Label1() const {
    return Kept(m_label1);
}
PushButton& Play::PushButton2() const {
    return Kept(m_pushButton2);
}
