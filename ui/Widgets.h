#pragma once
// Small widget kinds of the window: a label that reacts to clicks and shows a state colour,
// and helpers for the system's 0x00BBGGRR colours.
#include <QColor>
#include <QLabel>
#include <cstdint>

namespace zori::ui {

inline constexpr std::uint32_t kFuchsia = 0xFF00FF;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kMaroon = 0x000080;
inline constexpr std::uint32_t kLime = 0x00FF00;
inline constexpr std::uint32_t kAqua = 0xFFFF00;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;

QColor FromBgr(std::uint32_t bgr);
std::uint32_t ToBgr(const QColor& c);

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    // The label's background colour (0x00BBGGRR); fuchsia marks the selected one of a group.
    void setColour(std::uint32_t bgr);
    std::uint32_t colour() const { return colour_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::uint32_t colour_ = kSilver;
};

}  // namespace zori::ui
