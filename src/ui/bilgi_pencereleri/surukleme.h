// Çerçevesiz pencereyi bir tutamaçtan sürükleme.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// `tutamac` üzerinde birinci butonla basılınca imlecin pencere köşesine
// uzaklığı saklanır, basılı hareket pencerenin sol üst köşesini imleç eksi bu
// uzaklığa taşır. `yalniz_kendi_yuzeyi` doğruysa yalnız tutamacın boş yüzeyi
// sayılır (üstündeki etiketlere basmak sürüklemez).
void suruklenebilir_yap(QWidget* tutamac, QWidget* pencere, bool yalniz_kendi_yuzeyi = false);
