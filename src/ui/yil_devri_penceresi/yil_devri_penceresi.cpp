/*
 * Builds the frameless, application-modal "new term preparation" window and wires its confirmation
 * flow. yil_devri_hazirligi_baslat creates the window over the caller's top-level window, lays out
 * a themed frame with a title, explanation text, a confirmation entry and cancel/confirm buttons,
 * shows it and returns at once. Clicking confirm, or pressing Enter in the entry, runs onayla,
 * which passes the typed text to yil_devri::yeni_doneme_hazirla and branches on the returned
 * Durum. A std::exception escaping that path is caught in the click handler, printed to stdout and
 * shown in an error box.
 */
#include "ui/yil_devri_penceresi/yil_devri_penceresi.h"

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/ikon_uret.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "arayuz/renkler/renkler.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <iostream>

namespace {

void onayla(AkilliToplevel* sifirla_win, QLineEdit* entry_onay, const ProgramiBitir& programi_bitir) {
    // The window is deleted on close, so a QPointer is held and every later close call checks it;
    // a raw pointer would be used after deletion if the window is gone by the time the message
    // boxes return.
    QPointer<AkilliToplevel> pencere(sifirla_win);
    const yil_devri::Sonuc sonuc = yil_devri::yeni_doneme_hazirla(entry_onay->text().toStdString());
    // A wrong word only shows the error and returns, leaving the window open so the user can type
    // again.
    if (sonuc.durum == yil_devri::Durum::OnayHatali) {
        hata_goster(QStringLiteral("Hatalı Giriş"), QStringLiteral("İşlemi onaylamak için tam olarak 'YENİ' yazmalısınız."));
        return;
    }
    if (sonuc.durum == yil_devri::Durum::Tamam) {
        bilgi_goster(QStringLiteral("Hazırlık Tamamlandı"),
                     QStringLiteral("Sistem başarıyla temizlendi ve yeni döneme hazır hale getirildi.\n\n"
                                    "Program şimdi kapatılacaktır. Lütfen yeniden açın."));
        if (pencere) pencere->close();
        // programi_bitir defaults to an empty function; when empty, the fallback closes the
        // owner's top-level window and ends the event loop with code 0.
        if (programi_bitir) {
            programi_bitir(0);
        } else {
            if (pencere && pencere->parentWidget()) pencere->parentWidget()->window()->close();
            QCoreApplication::exit(0);
        }
        return;
    }
    // Any result that is neither OnayHatali nor Tamam shows the service's own message and closes
    // the window.
    hata_goster(QStringLiteral("Hata"), QString::fromStdString(sonuc.mesaj));
    if (pencere) pencere->close();
}

}  // namespace

AkilliToplevel* yil_devri_hazirligi_baslat(QWidget* parent_window, ProgramiBitir programi_bitir) {
    // Taking window() makes the top-level window the owner even when a child widget is passed; a
    // null parent gives an unowned window.
    QWidget* sahip = parent_window ? parent_window->window() : nullptr;
    auto* sifirla_win = new AkilliToplevel(sahip, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    sifirla_win->setObjectName(QStringLiteral("sifirla_win"));
    // Every close path (cancel, success, error) destroys the window here, so the pointer returned
    // by this function must not be used after it closes.
    sifirla_win->setAttribute(Qt::WA_DeleteOnClose);
    sifirla_win->setWindowTitle(QStringLiteral("Yeni Dönem Hazırlığı"));
    sifirla_win->setGeometry(100, 100, 480, 280);
    sifirla_win->setWindowModality(Qt::ApplicationModal);
    sifirla_win->esc_ile_kapansin(false);

    auto* dis = new QVBoxLayout(sifirla_win);
    dis->setContentsMargins(15, 15, 15, 15);
    auto* frame = new QFrame(sifirla_win);
    frame->setObjectName(QStringLiteral("frame"));
    // The stylesheet is registered through gorunum_degisince so it is rebuilt from the current
    // renkler colours when the appearance changes; the body label and entry use the same pattern.
    renkler::gorunum_degisince(frame, [frame] {
        frame->setStyleSheet(QStringLiteral("#frame { background-color: %1; border: 2px solid %2; border-radius: 10px; }")
                                 .arg(renkler::ad(renkler::RENK_POPUP_ARKAPLAN), renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });
    dis->addWidget(frame);
    auto* ic = new QVBoxLayout(frame);
    ic->setContentsMargins(2, 0, 2, 0);
    ic->setSpacing(0);

    // Başlık.
    ic->addSpacing(15);
    // The title is a flat button only so it can show the glyph icon next to the text; no focus and
    // mouse transparency keep it from acting as a control.
    auto* baslik = new QPushButton(QStringLiteral(" Yeni Dönem Hazırlığı"), frame);
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setFlat(true);
    baslik->setFocusPolicy(Qt::NoFocus);
    baslik->setAttribute(Qt::WA_TransparentForMouseEvents);
    baslik->setFont(kit::yazi_tipi(20, true));
    baslik->setStyleSheet(QStringLiteral("QPushButton { color: #2fa572; background: transparent; border: none; }"));
    kit::ikonu_bagla(baslik, ikon_uret(QString(QChar(0xE777)), 24, 30, IkonRengi("#2fa572")));
    baslik->setIconSize(QSize(30, 30));
    ic->addWidget(baslik, 0, Qt::AlignHCenter);
    ic->addSpacing(5);

    // Gövde metni.
    ic->addSpacing(10);
    auto* govde = new QLabel(QStringLiteral("Temel ayarlarınız korunacaktır.\n"
                                            "Ancak öğrenci, öğretmen, ders listeleri ile PDF arşivleri temizlenecektir.\n\n"
                                            "İşlemi onaylamak için kutuya büyük harflerle YENİ yazın."),
                             frame);
    govde->setObjectName(QStringLiteral("govde"));
    govde->setAlignment(Qt::AlignCenter);
    govde->setWordWrap(true);
    govde->setFont(kit::yazi_tipi(11));
    renkler::gorunum_degisince(govde, [govde] {
        govde->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
    });
    ic->addWidget(govde);
    ic->addSpacing(10);

    // Onay kutusu.
    ic->addSpacing(5);
    auto* entry_onay = new QLineEdit(frame);
    entry_onay->setObjectName(QStringLiteral("entry_onay"));
    entry_onay->setPlaceholderText(QStringLiteral("YENİ"));
    entry_onay->setFixedWidth(150);
    entry_onay->setAlignment(Qt::AlignCenter);
    entry_onay->setFont(kit::yazi_tipi(14, true));
    renkler::gorunum_degisince(entry_onay, [entry_onay] {
        entry_onay->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 2px solid %3; border-radius: 6px; padding: 3px; }")
                                      .arg(renkler::ad(renkler::RENK_METIN_ANA), renkler::ad(renkler::RENK_IC_ZEMIN),
                                           renkler::ad(renkler::RENK_POPUP_CERCEVE)));
    });
    {
        // Boşken gri yer tutucu.
        QPalette p = entry_onay->palette();
        // The placeholder grey is set through the palette, because the stylesheet applied above
        // sets only the typed text colour.
        p.setColor(QPalette::PlaceholderText, QColor(QStringLiteral("#8a8a8a")));
        entry_onay->setPalette(p);
    }
    ic->addWidget(entry_onay, 0, Qt::AlignHCenter);
    ic->addSpacing(5);

    // Buton satırı.
    ic->addSpacing(15);
    auto* btn_alt_frame = new QWidget(frame);
    btn_alt_frame->setObjectName(QStringLiteral("btn_alt_frame"));
    auto* satir = new QHBoxLayout(btn_alt_frame);
    satir->setContentsMargins(20, 0, 20, 0);
    // Builds a 35 px high button with a white glyph icon and the given status colours; only the
    // width differs per call (100 for cancel, 200 for confirm).
    auto buton = [&](const QString& metin, char16_t glif, const renkler::DurumRengi& r, int genislik, const char* ad) {
        auto* b = new QPushButton(metin, btn_alt_frame);
        b->setObjectName(QString::fromLatin1(ad));
        b->setFixedSize(genislik, 35);
        b->setFont(kit::yazi_tipi(12, true));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(kit::buton_stili(r.renk, r.hover, "white", 6) +
                         QStringLiteral("QPushButton { padding: 0px 2px; }"));
        kit::ikonu_bagla(b, ikon_uret(QString(QChar(glif)), 16, 22, IkonRengi("white")));
        b->setIconSize(QSize(22, 22));
        return b;
    };
    auto* iptal = buton(QStringLiteral(" İptal"), 0xE711, renkler::RENK_HATA, 100, "btn_iptal");
    auto* onay = buton(QStringLiteral(" Sistemi Yeni Döneme Hazırla"), 0xE73E, renkler::RENK_ONAY, 200, "btn_onay");
    satir->addWidget(iptal);
    // The stretch pushes cancel to the left edge and confirm to the right.
    satir->addStretch(1);
    satir->addWidget(onay);
    ic->addWidget(btn_alt_frame);
    ic->addStretch(1);

    QObject::connect(iptal, &QPushButton::clicked, sifirla_win, [sifirla_win] { sifirla_win->close(); });
    // programi_bitir is copied into the lambda, so the callback stays valid for as long as the
    // connection lives, regardless of the caller's copy.
    QObject::connect(onay, &QPushButton::clicked, sifirla_win, [sifirla_win, entry_onay, programi_bitir] {
        try {
            onayla(sifirla_win, entry_onay, programi_bitir);
        } catch (const std::exception& e) {
            std::cout << "Yeni dönem hazırlığı hatası: " << e.what() << std::endl;
            hata_goster(QStringLiteral("Hata"), QStringLiteral("Yeni dönem hazırlığı yapılamadı:\n") + QString::fromUtf8(e.what()));
        }
    });
    // Enter in the entry clicks the confirm button, so keyboard confirmation takes the same path,
    // including the exception handling.
    QObject::connect(entry_onay, &QLineEdit::returnPressed, onay, &QPushButton::click);

    sifirla_win->show();
    sifirla_win->raise();
    sifirla_win->activateWindow();
    // Ortalanmış kutu odaktayken Qt yer tutucuyu gizler: odak pencerede kalır,
    // kullanıcı kutuya tıklayınca yazar.
    sifirla_win->setFocusPolicy(Qt::StrongFocus);
    sifirla_win->setFocus();
    // The window is already shown and running on its own; the caller gets the pointer only to
    // observe it.
    return sifirla_win;
}
