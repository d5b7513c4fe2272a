#include "ui/sinav_programi/takvim_sepet_servisi.h"

#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/tema.h"
#include "servisler/cizelge_kayitlari/cizelge_kayitlari.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "ui/renkler/renkler.h"
#include "ui/sinav_programi/sinav_programi_ekrani.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string birlestir(const std::vector<std::string>& l, const char* ayrac = ", ") {
    std::string s;
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ayrac : "") + l[i];
    return s;
}

// Seviyeye göre gruplar (artan seviye), her grupta sınıflar sıralı.
std::map<int, std::vector<std::string>> seviyelere_ayir(const std::vector<std::string>& siniflar) {
    std::map<int, std::vector<std::string>> m;
    for (const auto& s : siniflar) m[sinif_seviyesi(s)].push_back(s);
    for (auto& [_, l] : m) siniflari_sirala(l);
    return m;
}

// O ada sahip dersin sepette zaten bulunduğu sınıflar.
std::set<std::string> sepetteki_siniflar(const std::vector<SepetKalemi>& sepet, const std::string& ders_adi) {
    std::set<std::string> s;
    for (const auto& k : sepet)
        if (k.ders.ad == ders_adi) s.insert(k.siniflar.begin(), k.siniflar.end());
    return s;
}

void kutulari_temizle(SinavProgramiEkrani& ui) {
    for (QCheckBox* cb : ui.sinif_cbs) cb->setChecked(false);
    if (ui.chk_tum_siniflar) {
        QSignalBlocker b(ui.chk_tum_siniflar);
        ui.chk_tum_siniflar->setChecked(false);
    }
}

}  // namespace

int sinif_seviyesi(const std::string& sinif_adi) {
    const auto p = sinif_adi.find('-');
    if (p == std::string::npos) return 999;
    const std::string ilk = sinif_adi.substr(0, p);
    if (ilk.empty() || !std::all_of(ilk.begin(), ilk.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        return 999;
    try {
        return std::stoi(ilk);
    } catch (...) {
        return 999;
    }
}

SinifSiraAnahtari sinif_sort_key(const std::string& sinif_adi) { return sinif_mantikli_sirala(sinif_adi, false); }

std::pair<int, std::string> sepet_sort_key(const SepetKalemi& kalem) {
    return {kalem.siniflar.empty() ? 999 : sinif_seviyesi(kalem.siniflar.front()), turkce_siralama(kalem.ders.ad)};
}

void siniflari_sirala(std::vector<std::string>& siniflar) {
    std::stable_sort(siniflar.begin(), siniflar.end(),
                     [](const std::string& a, const std::string& b) { return sinif_sort_key(a) < sinif_sort_key(b); });
}

std::string sepet_json(const std::vector<SepetKalemi>& sepet) {
    KayitJson dizi = KayitJson::array();
    for (const auto& k : sepet) {
        KayitJson ders = KayitJson::object();
        ders["id"] = k.ders.id;
        ders["ad"] = k.ders.ad;
        ders["zorluk"] = k.ders.zorluk;
        if (k.ders.ortak_sinav) ders["ortak_sinav"] = *k.ders.ortak_sinav;
        KayitJson kalem = KayitJson::object();
        kalem["siniflar"] = k.siniflar;
        kalem["ders"] = std::move(ders);
        dizi.push_back(std::move(kalem));
    }
    return json_yaz(dizi, /*ascii_kacisli=*/true);
}

std::vector<SepetKalemi> sepet_json_oku(const std::string& metin) {
    const KayitJson j = json_oku(metin);
    std::vector<SepetKalemi> sepet;
    if (!j.is_array()) throw JsonHatasi("sepet bir dizi değil");
    for (const auto& k : j) {
        SepetKalemi kalem;
        for (const auto& s : k.at("siniflar")) kalem.siniflar.push_back(s.get<std::string>());
        const auto& d = k.at("ders");
        kalem.ders.ad = d.at("ad").get<std::string>();
        kalem.ders.id = d.contains("id") ? d.at("id").get<long long>() : 0;
        kalem.ders.zorluk = d.contains("zorluk") && !d.at("zorluk").is_null() ? d.at("zorluk").get<int>() : 2;
        kalem.ders.ortak_sinav = std::nullopt;
        if (d.contains("ortak_sinav") && !d.at("ortak_sinav").is_null())
            kalem.ders.ortak_sinav = d.at("ortak_sinav").get<int>();
        sepet.push_back(std::move(kalem));
    }
    return sepet;
}

void TakvimSepetServisi::sepeti_kaydet(SinavProgramiEkrani& ui) { ayar_kaydet("sinav_sepeti", sepet_json(ui.sepet)); }

void TakvimSepetServisi::sepeti_yukle(SinavProgramiEkrani& ui) {
    try {
        ui.sepet = sepet_json_oku(ayar_getir("sinav_sepeti", "[]"));
        sepeti_ciz(ui);
    } catch (const std::exception& e) {
        // Okunamayan sepet: boş sepet, saklı metin bir sonraki değişikliğe kadar kalır.
        ui.sepet.clear();
        std::fprintf(stderr, "Sepet okunamadı: %s\n", e.what());
    }
}

void TakvimSepetServisi::sepeti_temizle(SinavProgramiEkrani& ui) {
    if (!evet_hayir_sor(QStringLiteral("Onay"), QStringLiteral("Sepetteki tüm sınav eşleşmelerini temizlemek istiyor musunuz?")))
        return;
    ui.sepet.clear();
    sepeti_kaydet(ui);
    sepeti_ciz(ui);
    ui.goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), QStringLiteral("Sepet başarıyla temizlendi."), 2000);
}

void TakvimSepetServisi::sepetten_sil(SinavProgramiEkrani& ui, int idx) {
    if (idx < 0 || idx >= static_cast<int>(ui.sepet.size())) return;
    const SepetKalemi k = ui.sepet[idx];
    ui.sepet.erase(ui.sepet.begin() + idx);
    sepeti_kaydet(ui);
    sepeti_ciz(ui);
    ui.goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"),
                                     q("'" + k.ders.ad + "' dersi " + birlestir(k.siniflar) + " sepetinden silindi."),
                                     3000);
}

void TakvimSepetServisi::sepeti_ciz(SinavProgramiEkrani& ui) {
    QWidget* ic = ui.sepet_scroll ? ui.sepet_scroll->widget() : nullptr;
    QVBoxLayout* duzen = ic ? qobject_cast<QVBoxLayout*>(ic->layout()) : nullptr;
    if (duzen) {
        while (QLayoutItem* it = duzen->takeAt(0)) {
            if (QWidget* w = it->widget()) w->deleteLater();
            delete it;
        }
    }
    std::stable_sort(ui.sepet.begin(), ui.sepet.end(),
                     [](const SepetKalemi& a, const SepetKalemi& b) { return sepet_sort_key(a) < sepet_sort_key(b); });
    sepeti_kaydet(ui);
    if (!duzen) return;
    for (int i = 0; i < static_cast<int>(ui.sepet.size()); ++i) {
        const auto& k = ui.sepet[i];
        auto* satir = new QFrame(ic);
        satir->setObjectName(QStringLiteral("sepet_satiri"));
        renkler::gorunum_degisince(satir, [satir] {
            satir->setStyleSheet(QStringLiteral("QFrame#sepet_satiri{background:%1;border:1px solid %2;border-radius:6px;}")
                                     .arg(renkler::ad(renkler::RENK_ANA_ARKAPLAN), renkler::ad(renkler::RENK_CIZGI)));
        });
        auto* h = new QHBoxLayout(satir);
        h->setContentsMargins(5, 4, 5, 4);
        auto* lbl = new QLabel(q(birlestir(k.siniflar) + "\n➜ " + k.ders.ad), satir);
        lbl->setFont(kit::yazi_tipi(15, true));
        lbl->setWordWrap(true);
        lbl->setMaximumWidth(180);
        renkler::gorunum_degisince(lbl, [lbl] {
            lbl->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(renkler::ad(renkler::RENK_METIN_ANA)));
        });
        auto* sil = new QPushButton(QStringLiteral("Sil"), satir);
        sil->setFixedSize(30, 22);
        sil->setStyleSheet(kit::buton_stili(QStringLiteral("#ae3a3a"), QStringLiteral("#8c2e2e"), QStringLiteral("white"), 4, 13, false) +
                           QStringLiteral("QPushButton{padding:0px;}"));
        QObject::connect(sil, &QPushButton::clicked, &ui, [&ui, i] {
            try {
                ui.sepetten_sil(i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Sepetten silinemedi: %s\n", e.what());
            }
        });
        h->addWidget(lbl, 1);
        h->addWidget(sil, 0, Qt::AlignRight | Qt::AlignVCenter);
        duzen->addWidget(satir);
    }
    duzen->addStretch(1);
}

void TakvimSepetServisi::sepete_ekle(SinavProgramiEkrani& ui) {
    std::vector<std::string> secili;
    for (QCheckBox* cb : ui.sinif_cbs)
        if (cb->isChecked()) secili.push_back(cb->text().toStdString());
    if (secili.empty()) {
        ui.goster_otomatik_kapanan_uyari(QStringLiteral("Uyarı"), QStringLiteral("Lütfen en az bir sınıf seçin."));
        return;
    }
    const QString secim = ui.cb_ders->currentText();
    if (secim == SinavProgramiEkrani::ONCE_DERS_EKLE) return;

    auto durumlari = [&](long long ders_id) {
        std::map<std::string, std::string> m;
        for (const auto& [s, d] : CizelgeKayitlari::dersin_mufredat_durumlarini_getir(secili, ders_id)) m[s] = d;
        return m;
    };

    if (secim == SinavProgramiEkrani::TUM_MUFREDAT) {
        int eklenen = 0;
        for (const DersKaydi& ders : ui.ders_data) {
            const auto d = durumlari(ders.id);
            std::vector<std::string> kabul;
            for (const auto& s : secili)
                if (auto it = d.find(s); it != d.end() && it->second == "ORTAK") kabul.push_back(s);
            if (kabul.empty()) continue;
            const auto var = sepetteki_siniflar(ui.sepet, ders.ad);
            std::erase_if(kabul, [&](const std::string& s) { return var.count(s) > 0; });
            if (kabul.empty()) continue;
            for (auto& [_, l] : seviyelere_ayir(kabul)) {
                ui.sepet.push_back({l, ders});
                ++eklenen;
            }
        }
        if (eklenen > 0) {
            sepeti_kaydet(ui);
            sepeti_ciz(ui);
            kutulari_temizle(ui);
            ui.goster_otomatik_kapanan_uyari(
                QStringLiteral("Başarılı"),
                QStringLiteral("Seçilen sınıfların müfredatında yer alan dersler, seviyelerine göre %1 farklı grup olarak sepete başarıyla eklendi.")
                    .arg(eklenen),
                5000);
        } else {
            ui.goster_otomatik_kapanan_uyari(
                QStringLiteral("Uyarı"),
                QStringLiteral("Seçilen sınıfların müfredatından eklenebilecek yeni bir ders bulunamadı.\n(Müfredatta yok, ortak sınav dışı veya zaten sepette)"),
                5000);
        }
        return;
    }

    const int p = secim.indexOf(QStringLiteral(" (Z"));
    const std::string ad = (p >= 0 ? secim.left(p) : secim).toStdString();
    auto it = std::find_if(ui.ders_data.begin(), ui.ders_data.end(), [&](const DersKaydi& d) { return d.ad == ad; });
    if (it == ui.ders_data.end()) return;
    const DersKaydi ders = *it;
    const auto d = durumlari(ders.id);
    std::vector<std::string> kabul, atlanan;
    for (const auto& s : secili) {
        auto f = d.find(s);
        (f != d.end() && f->second == "ORTAK" ? kabul : atlanan).push_back(s);
    }
    if (kabul.empty()) {
        ui.goster_otomatik_kapanan_uyari(
            QStringLiteral("Uyarı"),
            q("'" + ad + "' dersi seçilen sınıfların hiçbirinin müfredatında bulunmuyor veya ortak sınava dahil edilmemiş!\n\nİşlem iptal edildi."),
            5000);
        return;
    }
    const auto var = sepetteki_siniflar(ui.sepet, ad);
    std::vector<std::string> mukerrer;
    for (const auto& s : kabul)
        if (var.count(s)) mukerrer.push_back(s);
    if (!mukerrer.empty()) {
        siniflari_sirala(mukerrer);
        ui.goster_otomatik_kapanan_uyari(
            QStringLiteral("Mükerrer Kayıt"),
            q("Seçilen '" + ad + "' dersi, şu sınıfların sepetinde zaten ekli:\n\n" + birlestir(mukerrer) +
              "\n\nLütfen çakışan sınıfların işaretini kaldırıp tekrar deneyin."),
            6000);
        return;
    }
    int eklenen = 0;
    for (auto& [_, l] : seviyelere_ayir(kabul)) {
        ui.sepet.push_back({l, ders});
        ++eklenen;
    }
    sepeti_kaydet(ui);
    sepeti_ciz(ui);
    kutulari_temizle(ui);
    std::string mesaj = "'" + ad + "' dersi " + std::to_string(kabul.size()) + " sınıf için (" + std::to_string(eklenen) +
                        " grup halinde) sepete eklendi.";
    if (!atlanan.empty()) mesaj += "\n\nŞu sınıfların müfredatında yok:\n" + birlestir(atlanan);
    ui.goster_otomatik_kapanan_uyari(QStringLiteral("Başarılı"), q(mesaj), 6000);
}
