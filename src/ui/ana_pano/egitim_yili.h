// Eğitim yılı ve dönem tahmini (ekran açılırken, bugünün tarihine göre).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace ana_pano {

struct YilTahmini {
    QString tahmin_yil;    // "2024-2025"
    QString sonraki_yil;   // "2025-2026"
    QString tahmin_donem;  // "I. Dönem" / "II. Dönem"
};

YilTahmini egitim_yili_tahmin_et(const QDate& bugun);

// Yıl menüsünün listesi: tahmin ve sonraki yıl; kayıtlı yıl ikisinden biri
// değilse başa eklenir.
QStringList yil_listesi(const YilTahmini& t, const QString& kayitli_yil);

// Bugünün tarihi (testler sabit bir tarih verir; boş işlev gerçek saate döner).
void saat_ayarla(std::function<QDate()> saat);
QDate bugun();

}  // namespace ana_pano
