/*
 * Fills a tab with the files of one archive folder as clickable rows, opens a file on double-click
 * and deletes a file after confirmation. Rows carry their absolute path in a "yol" property; the
 * event filter installed on them reads it to open the file, and the delete button reruns the fill
 * for the same tab and folder so the list matches the disk. Deletion is limited to files whose
 * parent folder is one of the two archive roots. Errors are written to the console and shown to
 * the user as an auto-closing warning on the owning screen.
 */
#include "ui/raporlar/arsiv_listesi.h"

#include "arayuz/pencere_kiti/bagla.h"
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/tema.h"
#include "platform/masaustu/masaustu.h"
#include "arayuz/renkler/renkler.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

QString glif(char16_t kod) { return QString(QChar(kod)); }

// Picks the icon glyph from the lower-cased extension, so "Rapor.PDF" and "rapor.pdf" get the same
// glyph; .xlsx, .xls and .csv share one glyph, and any other name, including one without an
// extension, gets the fallback.
char16_t dosya_glifi(const QString& ad) {
    const QString k = ad.toLower();
    if (k.endsWith(QStringLiteral(".pdf"))) return 0xEA90;
    if (k.endsWith(QStringLiteral(".xlsx")) || k.endsWith(QStringLiteral(".xls")) || k.endsWith(QStringLiteral(".csv")))
        return 0xE710;
    return 0xE7C3;
}

}  // namespace

// The screen is also the QObject parent, so this object is destroyed together with it.
ArsivListesi::ArsivListesi(QWidget* ekran) : QObject(ekran), ekran_(ekran) {}

void ArsivListesi::bildir(const QString& baslik, const QString& mesaj) {
    // Does nothing when there is no screen to show the warning on.
    if (ekran_) kit::otomatik_uyari_goster(ekran_, kit::uyari_varyantlari::KISISEL_SINAV, baslik, mesaj, BILDIRIM_SURESI);
}

void ArsivListesi::klasor_icerigi_doldur(QWidget* sekme, const QString& klasor) {
    try {
        // 1. Sekme boşaltılır, klasör yoksa kurulur, içine saydam bir kaydırma alanı.
        QLayout* duzen = sekme->layout();
        // On the first fill the tab has no layout yet; later fills reuse the existing one.
        if (!duzen) {
            duzen = new QVBoxLayout(sekme);
            duzen->setContentsMargins(2, 2, 2, 2);
        }
        // Old rows are hidden at once and freed later rather than deleted here, because this
        // rebuild can be triggered from inside the click handler of a Sil button that belongs to
        // one of those rows.
        while (QLayoutItem* oge = duzen->takeAt(0)) {
            if (QWidget* w = oge->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete oge;
        }
        QDir().mkpath(klasor);   // hata yok sayılır

        auto* alan = new QScrollArea(sekme);
        alan->setObjectName(QStringLiteral("arsiv_listesi"));
        alan->setWidgetResizable(true);
        alan->setFrameShape(QFrame::NoFrame);
        alan->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        auto* ic = new QWidget;
        ic->setObjectName(QStringLiteral("arsiv_ic"));
        ic->setStyleSheet(QStringLiteral("QWidget#arsiv_ic { background: transparent; }"));
        auto* liste = new QVBoxLayout(ic);
        liste->setContentsMargins(2, 2, 2, 2);
        liste->setSpacing(2);
        liste->setAlignment(Qt::AlignTop);
        alan->setWidget(ic);
        // Without this the viewport paints its own background and the transparent style above
        // would not show through.
        alan->viewport()->setAutoFillBackground(false);
        duzen->addWidget(alan);

        // 2. Düz dosyalar (okunamayan klasör: dosya yok).
        const QFileInfoList dosyalar =
            QDir(klasor).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
        // Only regular files are listed; subfolders are not descended into.
        std::vector<QFileInfo> duz;
        for (const QFileInfo& f : dosyalar)
            if (f.isFile()) duz.push_back(f);

        const QString sonuk = renkler::ad(renkler::RENK_METIN_SONUK);
        // An empty or unreadable folder gets a single centred message row and no file rows.
        if (duz.empty()) {
            auto* satir = new QWidget;
            satir->setObjectName(QStringLiteral("bos_klasor"));
            auto* d = new QHBoxLayout(satir);
            d->setContentsMargins(0, 20, 0, 20);
            auto* simge = new QLabel;
            kit::resmi_bagla(simge, ikon_uret(glif(0xE7B8), 16, 22, IkonRengi(renkler::RENK_METIN_SONUK)));
            auto* metin = new QLabel(QStringLiteral("  ") + klasor + QStringLiteral(" klasörü şu an boş."));
            metin->setObjectName(QStringLiteral("bos_metni"));
            metin->setFont(kit::yazi_tipi(12, false, true));
            metin->setStyleSheet(QStringLiteral("color: %1;").arg(sonuk));
            d->addStretch(1);
            d->addWidget(simge);
            d->addWidget(metin);
            d->addStretch(1);
            liste->addWidget(satir);
            return;
        }

        // 4. Adlar azalan metin sırasında.
        std::sort(duz.begin(), duz.end(), [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() > b.fileName(); });

        const QString kart = renkler::ad(renkler::RENK_KART);
        const QString metin_rengi = renkler::ad(renkler::RENK_METIN_ANA);
        for (const QFileInfo& f : duz) {
            const QString yol = f.absoluteFilePath();
            auto* satir = new QFrame;
            satir->setObjectName(QStringLiteral("dosya_satiri"));
            // The path is stored on both the row and the name label, so a double-click on either
            // one reaches the event filter with a usable "yol" property.
            satir->setProperty("yol", yol);
            satir->setCursor(Qt::PointingHandCursor);
            satir->setStyleSheet(QStringLiteral("QFrame#dosya_satiri { background-color: %1; border-radius: 8px; }").arg(kart));
            auto* d = new QHBoxLayout(satir);
            d->setContentsMargins(10, 5, 5, 5);
            d->setSpacing(0);
            auto* simge = new QLabel;
            simge->setObjectName(QStringLiteral("dosya_simgesi"));
            simge->setProperty("glif", static_cast<int>(dosya_glifi(f.fileName())));
            kit::resmi_bagla(simge, ikon_uret(glif(dosya_glifi(f.fileName())), 16, 22, IkonRengi(renkler::RENK_METIN_ANA)));
            auto* ad = new QLabel(QStringLiteral("  ") + f.fileName());
            ad->setObjectName(QStringLiteral("dosya_adi"));
            ad->setProperty("yol", yol);
            ad->setFont(kit::yazi_tipi(11));
            ad->setCursor(Qt::PointingHandCursor);
            ad->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(metin_rengi));
            auto* sil = new QPushButton(QStringLiteral(" Sil"));
            sil->setObjectName(QStringLiteral("dosya_sil"));
            sil->setFixedHeight(28);
            sil->setFont(kit::yazi_tipi(11, true));
            sil->setCursor(Qt::PointingHandCursor);
            sil->setStyleSheet(kit::buton_stili(QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e")));
            kit::ikonu_bagla(sil, ikon_uret(glif(0xE74D), 14, 20, IkonRengi("white")));
            sil->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            kit::en_az_genislik(sil, 60);
            // The tab may be destroyed before the button is clicked; the guarded pointer turns the
            // click into a no-op in that case.
            QPointer<QWidget> sekme_k(sekme);
            connect(sil, &QPushButton::clicked, this, [this, yol, sekme_k, klasor] {
                if (sekme_k) dosya_sil(yol, sekme_k, klasor);
            });
            satir->installEventFilter(this);
            ad->installEventFilter(this);
            d->addWidget(simge);
            d->addWidget(ad, 1);
            d->addWidget(sil);
            liste->addWidget(satir);
        }
    } catch (const std::exception& e) {
        std::cout << "Arşiv listesi doldurulamadı: " << e.what() << std::endl;
    }
}

bool ArsivListesi::eventFilter(QObject* nesne, QEvent* olay) {
    // Only objects carrying a "yol" property react; the event is consumed so it is not handled
    // again, and everything else goes to the default filter.
    if (olay->type() == QEvent::MouseButtonDblClick) {
        const QVariant yol = nesne->property("yol");
        if (yol.isValid()) {
            dosya_ac(yol.toString());
            return true;
        }
    }
    return QObject::eventFilter(nesne, olay);
}

// Static so the opener callback can build the message even after this list has been destroyed.
QString ArsivListesi::acilamadi_metni(const QString& neden, const QString& yol) {
    return QStringLiteral("Dosya açılamadı:\n") + neden + QStringLiteral("\n\nDosyanın yeri:\n") + yol +
           QStringLiteral("\n\nDosyayı bu konumdan kendiniz açabilirsiniz.");
}

void ArsivListesi::dosya_ac(const QString& yol) {
    try {
        // A missing path or a directory is reported through the catch block below as a failed
        // open.
        if (!QFileInfo(yol).isFile()) throw std::runtime_error("Dosya bulunamadı: " + yol.toStdString());
        // Açıcı beklenmez: hemen başlatılamazsa aşağıda, başlayıp kısa sürede
        // hatayla biterse (açacak program yok, dosya açılamadı) sonradan, olay
        // döngüsünde bildirilir. Liste o arada kapandıysa ortak hata kutusu.
        QPointer<ArsivListesi> liste(this);
        // The callback captures a guarded pointer because it may run after this list is gone; it
        // then falls back to the shared error box instead of the screen's warning.
        const bool basladi = static_cast<bool>(masaustu::dosya_ac(yol, [liste, yol](const QString& neden) {
            std::cout << "Dosya açılamadı: " << neden.toStdString() << std::endl;
            const QString metin = acilamadi_metni(neden + QLatin1Char('.'), yol);
            if (liste && liste->ekran_) liste->bildir(QStringLiteral("Hata"), metin);
            else hata_goster(QStringLiteral("Hata"), metin);
        }));
        if (!basladi) {
            std::cout << "Dosya açılamadı: açıcı başlatılamadı" << std::endl;
            bildir(QStringLiteral("Hata"),
                   acilamadi_metni(QStringLiteral("Dosyayı açacak bir program başlatılamadı."), yol));
        }
    } catch (const std::exception& e) {
        std::cout << "Dosya açılamadı: " << e.what() << std::endl;
        bildir(QStringLiteral("Hata"), QStringLiteral("Dosya açılamadı:\n") + QString::fromUtf8(e.what()));
    }
}

bool ArsivListesi::arsiv_dosyasi_mi(const QString& yol) {
    const QFileInfo f(yol);
    // A path that does not exist or is not a regular file is rejected before any folder check.
    if (!f.exists() || !f.isFile()) return false;   // bağlantıysa yalnız bağlantı silinir
    // Comparing canonical paths resolves links and ".." in both the parent folder and the archive
    // roots. Only direct children qualify: a file in a subfolder of an archive root has a
    // different parent and fails the check.
    const QString ust = QFileInfo(f.absolutePath()).canonicalFilePath();
    // An empty canonical path means the parent folder could not be resolved, so nothing can match.
    if (ust.isEmpty()) return false;
    for (const std::string& k : {ARSIV_GENEL(), ARSIV_KAGITLAR()}) {
        const QString kanonik = QFileInfo(QString::fromStdString(k)).canonicalFilePath();
        // A root whose canonical path is empty, for example because it does not exist, is skipped
        // rather than compared.
        if (!kanonik.isEmpty() && kanonik == ust) return true;
    }
    return false;
}

void ArsivListesi::dosya_sil(const QString& yol, QWidget* sekme, const QString& klasor) {
    try {
        const QString ad = QFileInfo(yol).fileName();
        // Declining the confirmation returns quietly with no message.
        if (!evet_hayir_sor(QStringLiteral("Onay"),
                            QStringLiteral("'") + ad + QStringLiteral("' dosyasını kalıcı olarak silmek istediğinize emin misiniz?")))
            return;
        // The folder check runs after the user has confirmed, so a path outside the archive roots
        // still shows the question before the error appears.
        if (!arsiv_dosyasi_mi(yol)) throw std::runtime_error("Dosya arşiv klasörlerinde bulunamadı.");
        QFile dosya(yol);
        if (!dosya.remove()) throw std::runtime_error(dosya.errorString().toStdString());
        // The tab is rebuilt before the success message so that the deleted row is already gone
        // when the user reads it.
        if (sekme) klasor_icerigi_doldur(sekme, klasor);
        bildir(QStringLiteral("Başarılı"), QStringLiteral("Dosya başarıyla silindi."));
    } catch (const std::exception& e) {
        std::cout << "Dosya silinemedi: " << e.what() << std::endl;
        bildir(QStringLiteral("Hata"), QStringLiteral("Dosya silinemedi:\n") + QString::fromUtf8(e.what()));
    }
}
