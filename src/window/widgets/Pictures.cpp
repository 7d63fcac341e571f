/*
 * Paints the tool's pictures with QPainter onto transparent pixmaps. DrawPicture makes the pixmap,
 * scales the painter to a picture's grid and hands it to the one helper that the enum value
 * selects; PictureIcon asks it for two sizes and packs them into an icon. The helpers set pen,
 * brush and transform without restoring them, which works because each DrawPicture call has a
 * painter of its own and draws one picture.
 */
#include "window/widgets/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

// Every picture is drawn on a 16 × 16 grid and scaled to its box.
void DrawPlug(QPainter &p, bool apart) {
  // The gap is taken from the inner ends, so the outer edges stay at 1 and 15. Apart, the left
  // body runs from 1 to 4 with pins to 6, and the right one from 11 to 15; closed, the pins end at
  // 8.5, where the right half begins.
  const qreal gap = apart ? 2.5 : 0.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x60, 0xB0));
  p.drawRoundedRect(QRectF(1, 5, 5.5 - gap, 6), 1, 1);         // left half
  p.drawRect(QRectF(6.5 - gap, 6.3, 2, 1.2));                   // its pins
  p.drawRect(QRectF(6.5 - gap, 8.5, 2, 1.2));
  p.setBrush(QColor(0x20, 0x90, 0x40));
  p.drawRoundedRect(QRectF(8.5 + gap, 5, 6.5 - gap, 6), 1, 1);  // right half
  if (apart) {
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.4));
    p.drawLine(QPointF(7.5, 2), QPointF(8.5, 14));
  }
}

void DrawWaves(QPainter &p) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x20, 0x70, 0xC0), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QPointF(3, 13), 1.2, 1.2);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so this
  // is the upper right quarter. Both boxes are centred on the dot at (3, 13), with radii 6 and 10.
  p.drawArc(QRectF(-3, 7, 12, 12), 0, 90 * 16);
  p.drawArc(QRectF(-7, 3, 20, 20), 0, 90 * 16);
}

void DrawGear(QPainter &p) {
  const QPointF c(8, 8);
  QPainterPath gear;
  gear.addEllipse(c, 5.2, 5.2);
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRect(QRectF(-1.5, -7.5, 3, 3));
    // The transform added last acts first: the tooth turns about the origin and then moves to the
    // centre. Its inner edge lies at 4.5, inside the body's radius of 5.2, so the union leaves no
    // slit.
    gear = gear.united(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(c, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x50, 0x58, 0x68));
  // Subtracting the hole keeps it transparent, whatever background the icon lies on.
  p.drawPath(gear.subtracted(hole));
}

void DrawPower(QPainter &p) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
  // From 120° the arc sweeps 300° to 420°, which is 60°, and so leaves a 60° opening at the top
  // for the upright stroke.
  p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
  p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
}

void DrawEraser(QPainter &p) {
  // With the origin in the middle, the rotation turns the eraser about its own centre; the two
  // parts meet at x = -1.
  p.translate(8, 8);
  p.rotate(-35);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.8));
  p.setBrush(QColor(0xF0, 0x80, 0x90));
  p.drawRoundedRect(QRectF(-1, -3.5, 8, 7), 1, 1);
  p.setBrush(QColor(0xF8, 0xF8, 0xF8));
  p.drawRoundedRect(QRectF(-7, -3.5, 6, 7), 1, 1);
}

void DrawCheck(QPainter &p) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x10, 0x90, 0x30), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

void DrawCross(QPainter &p) {
  p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void DrawMagnifier(QPainter &p) {
  p.setBrush(QColor(0xD8, 0xEC, 0xFF));
  p.setPen(QPen(QColor(0x30, 0x50, 0x80), 1.6));
  p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
  p.setPen(QPen(QColor(0x50, 0x38, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

// A grey field box with a display and a cable leaving to a plug.
void DrawHeader(QPainter &p, const QSize &size) {
  // This picture has its own 55 × 45 grid. The two axes scale separately, so a box of another
  // ratio stretches it.
  p.scale(size.width() / 55.0, size.height() / 45.0);
  QLinearGradient body(0, 4, 0, 40);
  body.setColorAt(0, QColor(0x9A, 0xA8, 0xBA));
  body.setColorAt(1, QColor(0x4A, 0x58, 0x6E));
  p.setPen(QPen(QColor(0x2A, 0x34, 0x44), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3, 5, 30, 35), 4, 4);
  p.setBrush(QColor(0x20, 0xE0, 0x80));
  p.drawRect(QRectF(8, 10, 20, 9));                    // display
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xD0, 0x30));
  p.drawEllipse(QPointF(12, 29), 2.5, 2.5);            // status lamp
  p.setBrush(QColor(0xE0, 0x40, 0x40));
  p.drawEllipse(QPointF(22, 29), 2.5, 2.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath cable(QPointF(33, 30));
  cable.cubicTo(QPointF(42, 30), QPointF(38, 14), QPointF(46, 14));
  p.drawPath(cable);
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  p.setBrush(QColor(0x30, 0x60, 0xB0));
  p.drawRoundedRect(QRectF(45, 9, 8, 10), 1.5, 1.5);   // serial plug
  p.setPen(QPen(QColor(0x10, 0x60, 0xD0), 1));
  p.drawLine(QPointF(8, 14.5), QPointF(28, 14.5));     // a signal on the display
}

} // namespace

QPixmap DrawPicture(Picture picture, const QSize &size) {
  QPixmap pixmap(size);
  // A new pixmap holds undefined pixels, so it has to be cleared before anything is painted.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The header leaves before the 16-unit scale below, which would otherwise multiply with its own.
  if (picture == Picture::Header) {
    DrawHeader(p, size);
    return pixmap;
  }
  p.scale(size.width() / 16.0, size.height() / 16.0);
  switch (picture) {
  case Picture::Connect: DrawPlug(p, false); break;
  case Picture::Disconnect: DrawPlug(p, true); break;
  case Picture::Test: DrawWaves(p); break;
  case Picture::Setting: DrawGear(p); break;
  case Picture::Close: DrawPower(p); break;
  case Picture::Clear: DrawEraser(p); break;
  case Picture::Ok: DrawCheck(p); break;
  case Picture::Cancel: DrawCross(p); break;
  case Picture::Find: DrawMagnifier(p); break;
  // Handled above; it is listed so that the switch names each value and, without a default, a
  // compiler can warn about a new one.
  case Picture::Header: break;
  }
  return pixmap;
}

QIcon PictureIcon(Picture picture) {
  QIcon icon;
  icon.addPixmap(DrawPicture(picture, QSize(16, 16)));
  // Drawn afresh at double size, so a high-density screen need not enlarge the small one.
  icon.addPixmap(DrawPicture(picture, QSize(32, 32)));
  return icon;
}
