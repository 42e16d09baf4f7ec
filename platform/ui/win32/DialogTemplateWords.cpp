#include "platform/ui/win32/DialogTemplateWords.h"

namespace ventrix {

namespace {

// The predefined classes, by the atoms a template names them with.
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kComboBoxAtom = 0x0085;
constexpr std::uint16_t kOrdinal = 0xFFFF;
constexpr char kProgressClass[] = "msctls_progress32";
constexpr std::uint16_t kExtendedSignature = 0xFFFF;

class Words {
  public:
    void word(std::uint16_t value) { words_.push_back(value); }
    void dword(std::uint32_t value) {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void coordinates(short x, short y, short cx, short cy) {
        for (short value : {x, y, cx, cy}) word(static_cast<std::uint16_t>(value));
    }
    void text(const char* value) {
        for (const char* c = value ? value : ""; *c != '\0'; ++c) {
            word(static_cast<unsigned char>(*c));
        }
        word(0);
    }
    void ordinal(std::uint16_t value) {
        word(kOrdinal);
        word(value);
    }
    void alignToDword() {
        if (words_.size() % 2 != 0) word(0);
    }
    std::vector<std::uint16_t> take() { return std::move(words_); }

  private:
    std::vector<std::uint16_t> words_;
};

void itemClass(Words& out, WindowClass windowClass) {
    switch (windowClass) {
        case WindowClass::Button:
            return out.ordinal(kButtonAtom);
        case WindowClass::ComboBox:
            return out.ordinal(kComboBoxAtom);
        case WindowClass::Progress:
            return out.text(kProgressClass);
        case WindowClass::Static:
        case WindowClass::Window:
            break;
    }
    out.ordinal(kStaticAtom);
}

void itemTitle(Words& out, const DialogItemTemplate& item) {
    // An icon static names its icon resource by number.
    if (item.iconId != 0) return out.ordinal(static_cast<std::uint16_t>(item.iconId));
    out.text(item.text);
}

void item(Words& out, const DialogItemTemplate& item, bool extended) {
    out.alignToDword();
    if (extended) {
        out.dword(0);  // help id
        out.dword(item.exStyle);
        out.dword(item.style);
    } else {
        out.dword(item.style);
        out.dword(item.exStyle);
    }
    out.coordinates(item.x, item.y, item.cx, item.cy);
    if (extended) {
        out.dword(static_cast<std::uint32_t>(item.id));
    } else {
        out.word(static_cast<std::uint16_t>(item.id));
    }
    itemClass(out, item.windowClass);
    itemTitle(out, item);
    out.word(0);  // no creation data
}

}  // namespace

std::vector<std::uint16_t> DialogTemplateWords(const DialogTemplate& t) {
    Words out;
    if (t.extended) {
        out.word(1);  // version
        out.word(kExtendedSignature);
        out.dword(t.helpId);
        out.dword(t.exStyle);
        out.dword(t.style);
    } else {
        out.dword(t.style);
        out.dword(t.exStyle);
    }
    out.word(static_cast<std::uint16_t>(t.itemCount));
    out.coordinates(t.x, t.y, t.cx, t.cy);
    out.word(0);  // no menu
    out.word(0);  // the dialog class
    out.text(t.caption);
    if ((t.style & DS_SETFONT) != 0) {
        out.word(t.pointSize);
        if (t.extended) {
            out.word(t.weight);
            out.word(static_cast<std::uint16_t>(t.italic | (t.charset << 8)));
        }
        out.text(t.typeface);
    }
    for (int i = 0; i < t.itemCount; ++i) item(out, t.items[i], t.extended);
    return out.take();
}

}  // namespace ventrix
