/*
 * Paints a push button by hand on top of QAbstractButton, which supplies pressing and clicking.
 * The setters store a value and ask for a repaint; paintEvent then reads the current state and
 * draws frame, face, picture and caption in that order. sizeHint adds up the same frame, spacing
 * and picture widths that paintEvent lays out, so the two have to change together.
 */
#include "window/widgets/TDsFancyButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int FrameWidth = 6;
constexpr qreal CornerRadius = 3;
const QColor Face(0xEE, 0xEE, 0xEE);
} // namespace

TDsFancyButton::TDsFancyButton(const QString &caption, QWidget *parent) : QAbstractButton(parent) {
  setText(caption);
  // Set once from the first caption; a later setText does not change it.
  setAccessibleName(caption);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover); // repaint as the mouse enters and leaves
  setIconSize(QSize(16, 16));
}

void TDsFancyButton::SetHoverColor(const QColor &colour) {
  hoverColor_ = colour;
  update();
}

void TDsFancyButton::SetSpacing(int pixels) {
  spacing_ = pixels;
  update();
}

QColor TDsFancyButton::CaptionColor() const {
  // Tested before the mouse, which can also be over a disabled button. The Active group is named
  // outright so that the colours stay the same in an inactive window.
  if (!isEnabled())
    return palette().color(QPalette::Active, QPalette::Dark); // the shadow grey
  if (underMouse())
    return hoverColor_;
  return palette().color(QPalette::Active, QPalette::ButtonText);
}

QSize TDsFancyButton::sizeHint() const {
  const int textWidth = fontMetrics().horizontalAdvance(text());
  const int pictureWidth = icon().isNull() ? 0 : iconSize().width() + spacing_;
  // A caption 50 wide and 15 high with a 16-pixel picture and spacing 3 gives 50 + 19 + 12 + 8 =
  // 89 by 16 + 12 + 4 = 32.
  return QSize(textWidth + pictureWidth + 2 * FrameWidth + 8,
               qMax(fontMetrics().height(), iconSize().height()) + 2 * FrameWidth + 4);
}

void TDsFancyButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the one-pixel pen on pixels and keeps the outline inside the
  // widget.
  const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool sunken = isDown();

  // The frame: light at the top, dark at the bottom, reversed while pressed.
  QLinearGradient frame(outer.topLeft(), outer.bottomLeft());
  frame.setColorAt(sunken ? 1 : 0, QColor(0xFF, 0xFF, 0xFF));
  frame.setColorAt(sunken ? 0 : 1, QColor(0xA8, 0xA8, 0xA8));
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(frame);
  p.drawRoundedRect(outer, CornerRadius, CornerRadius);
  p.setPen(Qt::NoPen);
  p.setBrush(Face);
  // The face covers the middle of the filled gradient, so only a band of FrameWidth stays visible
  // as the frame.
  p.drawRoundedRect(outer.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth), 1, 1);

  // Picture and caption, centred together; pressed contents move by a pixel.
  const QFontMetrics metrics = fontMetrics();
  const bool hasPicture = !icon().isNull();
  const int pictureWidth = hasPicture ? iconSize().width() + spacing_ : 0;
  const int contentWidth = pictureWidth + metrics.horizontalAdvance(text());
  const int shift = sunken ? 1 : 0;
  // In a width of 89 with 69 of content this starts at 10, or at 11 while pressed.
  int x = (width() - contentWidth) / 2 + shift;
  const int centreY = height() / 2 + shift;
  if (hasPicture) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&p, QRect(QPoint(x, centreY - iconSize().height() / 2), iconSize()), Qt::AlignCenter, mode);
    x += pictureWidth;
  }
  const QRect textRect(x, centreY - metrics.height() / 2, metrics.horizontalAdvance(text()) + 1, metrics.height());
  p.setFont(font());
  p.setPen(QColor(0xFF, 0xFF, 0xFF)); // the lowered style's lighter copy
  // The light copy goes first, one pixel up and left, so that the caption covers all but its edge.
  p.drawText(textRect.translated(-1, -1), Qt::AlignLeft | Qt::AlignVCenter, text());
  p.setPen(CaptionColor());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}
