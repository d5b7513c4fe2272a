// Ölçüm programı ile ölçülen süreçlerin ortak parçaları.
//
// Ölçülen süreç (bench_baslangic'in kendisi "--olcum-cocugu" ile ya da
// çıplak pencere programı) ölçümcünün süreci başlatmadan hemen önce aldığı
// anı (steady_clock, nanosaniye) ilk argüman olarak alır; bütün anlar o
// andan geçen milisaniyedir. Sonuçlar 3 numaralı tanımlayıcıya yazılır.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <unistd.h>

namespace olcum {

using Saat = std::chrono::steady_clock;

inline constexpr int SONUC_TANIMLAYICISI = 3;

// Ölçülen sürecin anları (başlatma isteğinden milisaniye).
struct Anlar {
    double ana = 0, hazir = 0, uygulama = 0, cozuldu = 0, denetlendi = 0, veri_hazir = 0, pencere = 0, gosterildi = 0, boyandi = 0,
           kapat = 0, gizlendi = 0, dongu_bitti = 0, kapanis_bitti = 0;
    int kod = -1;
};

struct Kronometre {
    Saat::time_point t0;
    // `baslangic`: ölçümcünün verdiği an (nanosaniye); boşsa şimdi.
    explicit Kronometre(const char* baslangic) {
        t0 = baslangic ? Saat::time_point(Saat::duration(std::strtoll(baslangic, nullptr, 10))) : Saat::now();
    }
    double operator()() const { return std::chrono::duration<double, std::milli>(Saat::now() - t0).count(); }
};

inline void sonucu_yaz(const Anlar& a) {
    const char* p = reinterpret_cast<const char*>(&a);
    size_t kalan = sizeof a;
    while (kalan > 0) {
        const ssize_t n = ::write(SONUC_TANIMLAYICISI, p, kalan);
        if (n <= 0) return;
        p += n;
        kalan -= static_cast<size_t>(n);
    }
}

// Pencerenin ilk boyamasını ve gizlenmesini yakalar. İlk boyama olayı
// geldiğinde pencerenin bütün ağacı o olayın içinde boyanır; sıfır
// gecikmeli zamanlayıcı boyama ve ekrana aktarma bittikten sonra çalışır.
class PencereIzleyici : public QObject {
public:
    PencereIzleyici(std::function<bool(QWidget*)> hedef_mi, std::function<void(QWidget*)> boyandi,
                    std::function<void()> gizlendi)
        : hedef_mi_(std::move(hedef_mi)), boyandi_(std::move(boyandi)), gizlendi_(std::move(gizlendi)) {}

    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (!nesne->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(nesne);
        // Görünmeyen pencerenin boyanması (ör. render ile bir resme) sayılmaz.
        if (olay->type() == QEvent::Paint && !hedef_ && w->isWindow() && w->isVisible() && hedef_mi_(w)) {
            hedef_ = w;
            QTimer::singleShot(0, this, [this] {
                if (hedef_) boyandi_(hedef_);
            });
        } else if (olay->type() == QEvent::Hide && hedef_ && w == hedef_) {
            gizlendi_();
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> hedef_mi_;
    std::function<void(QWidget*)> boyandi_;
    std::function<void()> gizlendi_;
    QPointer<QWidget> hedef_;
};

}  // namespace olcum
