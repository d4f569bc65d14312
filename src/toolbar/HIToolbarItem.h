#pragma once

#include <QString>

#include <cstdint>

class HIToolbar;
class QImage;

// One item of a window's native toolbar: a thin wrapper of the platform item reference.
//
// The identifier constructor makes a new platform item with its click handler; the
// reference it makes belongs to the code that made the wrapper, which hands it to the
// toolbar or releases it. The handle constructor only borrows an item that exists.
// Several wrappers may stand for one item. The item's state lives in the platform item;
// the wrapper keeps only the two help texts it last sent. A failed platform call is
// silent: getters then give "", 0 or false. A wrapper whose item could not be made
// (Handle() 0) does nothing at all.
class HIToolbarItem {
public:
    explicit HIToolbarItem(const QString& identifier);
    explicit HIToolbarItem(std::int32_t handle);

    [[nodiscard]] QString Identifier() const;
    [[nodiscard]] std::int32_t Handle() const { return pHandle; }

    void SetHelpTag(const QString& value);
    [[nodiscard]] QString HelpTag() const { return pShortHelpTag; }
    void SetLongHelpTag(const QString& value);
    [[nodiscard]] QString LongHelpTag() const { return pLongHelpTag; }
    void SetCaption(const QString& value);
    [[nodiscard]] QString Caption() const;
    [[nodiscard]] bool Enabled() const;
    void SetEnabled(bool value);

    // The item attribute bits.
    [[nodiscard]] static constexpr std::int32_t kAllowDuplicates() { return 1 << 0; }
    [[nodiscard]] static constexpr std::int32_t kCantBeRemoved() { return 1 << 1; }
    [[nodiscard]] static constexpr std::int32_t kAnchoredLeft() { return 1 << 2; }
    [[nodiscard]] static constexpr std::int32_t kSelected() { return 1 << 7; }

    [[nodiscard]] bool CantBeRemoved() const;
    void SetCantBeRemoved(bool value);
    [[nodiscard]] bool AllowDuplicates() const;
    void SetAllowDuplicates(bool value);
    [[nodiscard]] bool AnchoredLeft() const;
    void SetAnchoredLeft(bool value);
    [[nodiscard]] bool Selected() const;
    void SetSelected(bool value);

    // The registered toolbar that holds the item; nullptr when none.
    [[nodiscard]] HIToolbar* Toolbar() const;
    [[nodiscard]] std::int32_t ToolbarHandle() const;

    // The command as its four characters (of the Mac character set), most significant
    // byte first; an item without a command gives four NUL characters.
    [[nodiscard]] QString CommandID() const;
    // A text of fewer than four characters is reported as a fault of the program.
    void SetCommandID(const QString& value);

    // The picture, its alpha channel as the mask. A null picture raises
    // NilObjectException.
    void SetImage(const QImage& picture);
    // The desktop has no icons by creator and type: the codes are checked and nothing
    // else happens.
    void SetImageFromIcon(const QString& creator, const QString& iconType);

    // Item failures are silent: does nothing.
    void HandleError(std::int32_t status) const;

private:
    // True for a status of success; any other is handed to HandleError first.
    bool succeeded(std::int32_t status) const;
    void SetHelpTags();
    void ChangeAttributes(std::int32_t setBits, std::int32_t clearBits);
    [[nodiscard]] std::int32_t GetAttributes() const;
    [[nodiscard]] bool hasBit(std::int32_t bit) const;
    void setBit(std::int32_t bit, bool value);
    bool InstallCarbonEventsHandler();

    QString pShortHelpTag;
    QString pLongHelpTag;
    std::int32_t pHandle = 0;
};
