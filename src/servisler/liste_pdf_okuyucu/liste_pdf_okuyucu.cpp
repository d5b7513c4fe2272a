#include "servisler/liste_pdf_okuyucu/liste_pdf_okuyucu.h"

#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <optional>
#include <set>

namespace sinif_listesi {

CozumlemeSonucu tam_yukle(const ListeKaynagi& liste) {
    // Tanınan sınıfı olmayan bir dosya (yabancı PDF, boş sayfa) bütün
    // kayıtları silip yerine hiçbir şey koymasın.
    if (!liste.sinif_var())
        throw ListeReddi(
            "Seçilen dosyada tanınan bir sınıf listesi başlığı bulunamadı; hiçbir kayıt değiştirilmedi.\n\n"
            "Lütfen e-Okul'dan alınan Şube Listesi (Öğrenci No Sıralı) dosyasını seçiniz.");

    vt::Baglanti db(DB_NAME());
    db.islem_baslat();
    salon_kayitlari::hepsini_sil(db);
    ogrenci_kayitlari::hepsini_sil(db);

    for (const std::string& ad : liste.hazirlik_siniflari()) {
        ogrenci_kayitlari::sinif_yoksa_ekle(db, ad);
        salon_kayitlari::salon_yoksa_ekle(db, ad);
    }

    std::set<std::string> islenen_siniflar;
    std::optional<long long> mevcut_sinif_id;
    bool ana_sinifi_bulundu = false;
    ogrenci_kayitlari::OgrenciYukleyici ogrenci_ekle(db);
    liste.olaylari_gez([&](const Olay& o) {
        switch (o.tur) {
        case Olay::AnaSinifi:
            mevcut_sinif_id.reset();
            ana_sinifi_bulundu = true;
            break;
        case Olay::Sinif:
            mevcut_sinif_id = ogrenci_kayitlari::sinif_yoksa_ekle(db, o.sinif_adi);
            salon_kayitlari::salon_yoksa_ekle(db, o.sinif_adi);
            islenen_siniflar.insert(o.sinif_adi);
            break;
        case Olay::Ogrenci:
            if (!mevcut_sinif_id || o.ogrenci.adi_soyadi.empty()) break;
            // Aynı numara ikinci kez geçerse satırın yerine geçer.
            ogrenci_ekle.yaz(o.ogrenci.okul_no, o.ogrenci.adi_soyadi, o.ogrenci.cinsiyet, *mevcut_sinif_id);
            break;
        }
    });
    CozumlemeSonucu sonuc;
    // Öğrenciler bu işlemde silinip yeniden yazıldı: sayı, gerçekten kayıtlı
    // öğrenci (yazılan farklı numara) sayısıdır.
    sonuc.yeni_ogrenci = static_cast<int>(ogrenci_kayitlari::ogrenci_sayisi(db));
    db.onayla();

    sonuc.yeni_sinif = static_cast<int>(islenen_siniflar.size());
    if (ana_sinifi_bulundu) sonuc.ek_mesaj = " Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.";
    return sonuc;
}

}  // namespace sinif_listesi

CozumlemeSonucu eokul_pdf_cozumle(const std::string& dosya_yolu) {
    using namespace sinif_listesi;
    // Dışarıdan gelen dosya ayrı okuyucu sürecinde, okuma sınırlarıyla okunur;
    // satırları iki geçişte de iletiden çıkarılır.
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya_yolu, okuma_sureci::Okuma::Metin);
    return tam_yukle(pdf_listesi(pdf, {IlkGecisDeseni::HzEgik, NumaraliDesen::YeniSiki}));
}
