// Bir işi işçi iş parçacığında başlatan düğmenin bekçisi: iş sürerken
// düğme tıklamaları yok sayar (düğme devre dışıdır), iş bitince (hata ile
// bitse de) yeniden kullanılabilir.
//
//   if (!bekci_.basla()) return;          // iş zaten sürüyor
//   ... iş başlatılamazsa bekci_.bitti(); ...
//   arka_planda_calistir(..., [this] { bekci_.bitti(); ... }, [this](...) { bekci_.bitti(); ... });
#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace kit {

class CalismaBekcisi {
public:
    CalismaBekcisi() = default;
    explicit CalismaBekcisi(QAbstractButton* dugme) : dugme_(dugme) {}
    void dugme_ayarla(QAbstractButton* dugme) { dugme_ = dugme; }

    // İş sürmüyorsa işi başlatır (düğme devre dışı) ve true; sürüyorsa false.
    bool basla() {
        if (calisiyor_) return false;
        calisiyor_ = true;
        if (dugme_) dugme_->setEnabled(false);
        return true;
    }
    // İş bitti: düğme yeniden kullanılabilir.
    void bitti() {
        calisiyor_ = false;
        if (dugme_) dugme_->setEnabled(true);
    }
    bool calisiyor() const { return calisiyor_; }

private:
    QPointer<QAbstractButton> dugme_;
    bool calisiyor_ = false;
};

}  // namespace kit
