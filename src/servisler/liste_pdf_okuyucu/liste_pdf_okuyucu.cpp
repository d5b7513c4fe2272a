#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"

#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <optional>
#include <set>

namespace sinif_listesi {

namespace {
const char* const SINIF_EKLE = "INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)";
const char* const SALON_EKLE = "INSERT OR IGNORE INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)";
}  // namespace

CozumlemeSonucu tam_yukle(const ListeOkumasi& liste) {
    // Tanınan sınıfı olmayan bir dosya (yabancı PDF, boş sayfa) bütün
    // kayıtları silip yerine hiçbir şey koymasın.
    if (!liste.sinif_var())
        throw ListeReddi(
            "Seçilen dosyada tanınan bir sınıf listesi başlığı bulunamadı; hiçbir kayıt değiştirilmedi.\n\n"
            "Lütfen e-Okul'dan alınan Şube Listesi (Öğrenci No Sıralı) dosyasını seçiniz.");

    vt::Baglanti db(DB_NAME());
    db.islem_baslat();
    db.calistir("DELETE FROM salon_siralar");
    db.calistir("DELETE FROM salonlar");
    db.calistir("DELETE FROM siniflar");
    db.calistir("DELETE FROM ogrenciler");

    for (const std::string& ad : liste.hz_siniflari) {
        db.calistir(SINIF_EKLE, {ad});
        db.calistir(SALON_EKLE, {ad});
    }

    std::set<std::string> islenen_siniflar;
    std::set<std::string> yazilan_numaralar;
    std::optional<vt::Deger> mevcut_sinif_id;
    bool ana_sinifi_bulundu = false;
    CozumlemeSonucu sonuc;
    auto ogrenci_ekle = db.hazirla("INSERT OR REPLACE INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)");
    for (const Olay& o : liste.olaylar) {
        switch (o.tur) {
        case Olay::AnaSinifi:
            mevcut_sinif_id.reset();
            ana_sinifi_bulundu = true;
            break;
        case Olay::Sinif:
            db.calistir(SINIF_EKLE, {o.sinif_adi});
            mevcut_sinif_id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {o.sinif_adi});
            db.calistir(SALON_EKLE, {o.sinif_adi});
            islenen_siniflar.insert(o.sinif_adi);
            break;
        case Olay::Ogrenci:
            if (!mevcut_sinif_id || o.ogrenci.adi_soyadi.empty()) break;
            ogrenci_ekle.sifirla();
            ogrenci_ekle.hepsini_bagla({o.ogrenci.okul_no, o.ogrenci.adi_soyadi, o.ogrenci.cinsiyet, *mevcut_sinif_id});
            while (ogrenci_ekle.adim()) {
            }
            // Aynı numara ikinci kez geçerse satırın yerine geçer; sayı,
            // gerçekten kayıtlı öğrenci sayısını gösterir.
            if (yazilan_numaralar.insert(o.ogrenci.okul_no).second) ++sonuc.yeni_ogrenci;
            break;
        }
    }
    db.onayla();

    sonuc.yeni_sinif = static_cast<int>(islenen_siniflar.size());
    if (ana_sinifi_bulundu) sonuc.ek_mesaj = " Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.";
    return sonuc;
}

}  // namespace sinif_listesi

CozumlemeSonucu eokul_pdf_cozumle(const std::string& dosya_yolu) {
    using namespace sinif_listesi;
    const std::vector<Birim> tum_satirlar = pdf_birimleri(dosya_yolu);
    return tam_yukle(oku(tum_satirlar, {IlkGecisDeseni::HzEgik, NumaraliDesen::YeniSiki}));
}
