#pragma once
// A drawn push button: face #EEEEEE inside a 6-pixel gradient frame with
// 3-pixel rounded corners, a small picture left of the caption, the caption
// in the lowered style. It never takes the keyboard focus, so it is worked
// with the mouse only, and clicks on mouse-up.
#include <QAbstractButton>
#include <QColor>

class TDsFancyButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TDsFancyButton(const QString &caption, QWidget *parent = nullptr);

  // The caption's colour while the mouse is over the enabled button.
  QColor HoverColor() const { return hoverColor_; }
  void SetHoverColor(const QColor &colour);

  // Pixels between the picture and the caption.
  int Spacing() const { return spacing_; }
  void SetSpacing(int pixels);

  // The caption's colour as the button would paint it now.
  QColor CaptionColor() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QColor hoverColor_ = Qt::blue;
  int spacing_ = 3;
};
