#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"

#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace sinif_listesi {

namespace {

struct KayitliOgrenci {
    std::string adi_soyadi;
    vt::Deger ozel_durum;
    vt::Deger sinav_dersi;
    vt::Deger sinif_id;
};

const char* const SINIF_EKLE = "INSERT OR IGNORE INTO siniflar (sinif_adi) VALUES (?)";
const char* const SALON_EKLE = "INSERT OR IGNORE INTO salonlar (salon_adi, satir_sayisi, sutun_sayisi) VALUES (?, 7, 3)";

std::string sinif_reddi(DosyaTuru tur, const std::vector<std::string>& farklar) {
    std::string liste;
    for (const auto& f : farklar) {
        if (!liste.empty()) liste += ", ";
        liste += f;
    }
    return std::string("SINIF UYUŞMAZLIĞI!\n\nSistemde kayıtlı olan öğrenci sınıfları ile yüklemeye çalıştığınız ") +
           (tur == DosyaTuru::Pdf ? "PDF" : "Excel") +
           " dosyasındaki sınıflar birebir eşleşmemektedir.\n\nEşleşmeyen / Fazla / Eksik Sınıflar:\n" + liste +
           "\n\nEğer yeni eğitim-öğretim yılına geçtiyseniz lütfen önce 'Sistem & Destek' sayfasından 'Yeni Döneme "
           "Hazırla' işlemini yapınız.";
}

std::string kilit_reddi(DosyaTuru tur, long long n) {
    std::string m =
        "GÜNCELLEME İPTAL EDİLDİ (GÜVENLİK KİLİDİ)!\n\nSistemdeki kayıtlı öğrencilerin %20'sinden fazlası (Tespit "
        "edilen: " +
        std::to_string(n) + " öğrenci) değiştirilmeye veya silinmeye çalışılıyor.\n\n\n\n";
    if (tur == DosyaTuru::Pdf)
        m += "Eğer yeni eğitim-öğretim yılına geçtiyseniz veya tüm okul öğrencilerini sıfırdan yüklemek "
             "istiyorsanız, lütfen önce 'Sistem & Destek' sayfasından 'Yeni Döneme Hazırla' işlemini yapıp "
             "ardından bu PDF dosyasını tekrar yükleyiniz.";
    else
        m += "Eğer yeni eğitim-öğretim yılına geçtiyseniz, lütfen önce 'Sistem & Destek' sayfasından 'Yeni Döneme "
             "Hazırla' işlemini yapıp ardından listeyi tekrar yükleyiniz.";
    return m;
}

}  // namespace

std::string ogrenci_guncelle(const ListeOkumasi& liste, DosyaTuru tur) {
    vt::Baglanti db(DB_NAME());
    db.islem_baslat();

    for (const std::string& ad : liste.hz_siniflari) {
        db.calistir(SINIF_EKLE, {ad});
        db.calistir(SALON_EKLE, {ad});
    }

    // Karşılaştırmalar hep bu anlık görüntüyle yapılır.
    std::map<std::string, KayitliOgrenci> mevcut_ogrenciler;
    std::set<std::string> mevcut_kimlikler;
    for (const vt::Satir& s :
         db.sorgula("SELECT okul_no, adi_soyadi, ozel_durum, sinav_dersi, sinif_id FROM ogrenciler")) {
        const std::string no = s[0].metin();
        mevcut_ogrenciler[no] = {s[1].metin(), s[2], s[3], s[4]};
        mevcut_kimlikler.insert(no + "_" + s[1].metin());
    }
    std::set<std::string> db_siniflar;
    for (const vt::Satir& s : db.sorgula(
             "SELECT DISTINCT s.sinif_adi FROM ogrenciler o JOIN siniflar s ON s.id = o.sinif_id"))
        db_siniflar.insert(s[0].metin());

    std::set<std::string> dosyadaki_numaralar, dosya_kimlikler, dosya_siniflar;
    std::optional<vt::Deger> mevcut_sinif_id;
    long long yeni_eklenen = 0, sinifi_degisen = 0, silinen = 0;
    bool ana_sinifi_bulundu = false;

    for (const Olay& o : liste.olaylar) {
        if (o.tur == Olay::AnaSinifi) {
            mevcut_sinif_id.reset();
            ana_sinifi_bulundu = true;
            continue;
        }
        if (o.tur == Olay::Sinif) {
            dosya_siniflar.insert(o.sinif_adi);
            db.calistir(SINIF_EKLE, {o.sinif_adi});
            mevcut_sinif_id = db.tek_deger("SELECT id FROM siniflar WHERE sinif_adi = ?", {o.sinif_adi});
            db.calistir(SALON_EKLE, {o.sinif_adi});
            continue;
        }
        if (!mevcut_sinif_id) continue;
        const ListeOgrencisi& g = o.ogrenci;
        // Bir numaranın dosyadaki ilk geçişi geçerlidir.
        if (!dosyadaki_numaralar.insert(g.okul_no).second) continue;
        if (g.adi_soyadi.empty()) continue;
        dosya_kimlikler.insert(g.okul_no + "_" + g.adi_soyadi);
        auto it = mevcut_ogrenciler.find(g.okul_no);
        if (it != mevcut_ogrenciler.end()) {
            const KayitliOgrenci& k = it->second;
            if (k.sinif_id.bos_mu() || k.sinif_id.tam() != mevcut_sinif_id->tam()) ++sinifi_degisen;
            db.calistir(
                "UPDATE ogrenciler SET adi_soyadi = ?, cinsiyet = ?, sinif_id = ?, ozel_durum = ?, sinav_dersi = ? "
                "WHERE okul_no = ?",
                {g.adi_soyadi, g.cinsiyet, *mevcut_sinif_id, k.ozel_durum, k.sinav_dersi, g.okul_no});
        } else {
            db.calistir("INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES (?, ?, ?, ?)",
                        {g.okul_no, g.adi_soyadi, g.cinsiyet, *mevcut_sinif_id});
            ++yeni_eklenen;
        }
    }

    for (const auto& [no, k] : mevcut_ogrenciler) {
        if (dosyadaki_numaralar.count(no)) continue;
        db.calistir("DELETE FROM ogrenciler WHERE okul_no = ?", {no});
        ++silinen;
    }

    if (!db_siniflar.empty() && !dosya_siniflar.empty() && db_siniflar != dosya_siniflar) {
        std::vector<std::string> farklar;
        std::set_symmetric_difference(db_siniflar.begin(), db_siniflar.end(), dosya_siniflar.begin(),
                                      dosya_siniflar.end(), std::back_inserter(farklar));
        std::stable_sort(farklar.begin(), farklar.end(), [](const std::string& a, const std::string& b) {
            return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
        });
        throw ListeReddi(sinif_reddi(tur, farklar));   // bağlantı onaysız kapanır: hepsi geri alınır
    }

    if (!mevcut_kimlikler.empty()) {
        const long long t = static_cast<long long>(mevcut_kimlikler.size());
        long long n = 0;
        for (const auto& k : mevcut_kimlikler)
            if (!dosya_kimlikler.count(k)) ++n;
        if (5 * n > t) throw ListeReddi(kilit_reddi(tur, n));
    }

    db.onayla();

    std::string rapor = "✅ Öğrenci Listeleri Başarıyla Güncellendi!\n\n• Okula Nakil Gelen (Eklenen): " +
                        std::to_string(yeni_eklenen) + " Öğrenci\n• Sınıfı Değişen: " +
                        std::to_string(sinifi_degisen) + " Öğrenci\n• Okuldan Ayrılan (Silinen): " +
                        std::to_string(silinen) +
                        " Öğrenci\n\nNot: Tüm öğrencilerin özel oturma durumları ve bireysel sınav atamaları aynen "
                        "korunmuştur.";
    if (ana_sinifi_bulundu) rapor += "\n\n⚠️ Ana Sınıfı tespit edildi, öğrencileri sisteme yüklenmedi.";
    return rapor;
}

}  // namespace sinif_listesi

std::string eokul_pdf_ogrenci_guncelle(const std::string& dosya_yolu) {
    using namespace sinif_listesi;
    const std::vector<Birim> satirlar = pdf_birimleri(dosya_yolu);
    return ogrenci_guncelle(oku(satirlar, {IlkGecisDeseni::HzEgik, NumaraliDesen::Yeni}), DosyaTuru::Pdf);
}
