/*
 * Merges a parsed class list into the saved students by school number, inside one database
 * transaction. It first makes sure the preparatory classes exist, then takes a snapshot of the
 * current students and class names. Next it walks the list's events in file order, adding,
 * updating and deleting through one NumarayaGoreYazici. After all writes and before onayla, two
 * checks run: the class-set comparison and the 20% identity lock. Either one throws ListeReddi.
 * The count report is built only after commit.
 */
#include "servisler/liste_pdf_yenileyici/liste_pdf_yenileyici.h"

#include "veritabani/kayit_merkezi/salon_kayitlari.h"
#include "veritabani/kayit_merkezi/turkce_metin.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"
#include "veritabani/ogrenci_kayitlari/ogrenci_kayitlari.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace sinif_listesi {

namespace {

// Joins the differing class names with ", " in the order given; the caller sorts them before
// passing them in.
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

// n is the number of saved identities missing from the file; only the closing advice differs
// between PDF and Excel.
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

std::string ogrenci_guncelle(const ListeKaynagi& liste, DosyaTuru tur) {
    vt::Baglanti db(DB_NAME());
    db.islem_baslat();

    // Each preparatory class from the first pass gets a class row and a hall, even when no student
    // event follows it.
    for (const std::string& ad : liste.hazirlik_siniflari()) {
        ogrenci_kayitlari::sinif_yoksa_ekle(db, ad);
        salon_kayitlari::salon_yoksa_ekle(db, ad);
    }

    // Karşılaştırmalar hep bu anlık görüntüyle yapılır (okul numarası ->
    // sınıfı; numara ve ad kimlikleri).
    std::map<std::string, std::optional<long long>> mevcut_ogrenciler;
    std::set<std::string> mevcut_kimlikler;
    // An identity key joins number and name with "_". A student whose name changed therefore
    // counts as a missing identity for the lock, even though the number still matches.
    ogrenci_kayitlari::ogrenci_kimliklerini_gez(
        db, [&](std::string okul_no, std::string adi_soyadi, std::optional<long long> sinif_id) {
            mevcut_kimlikler.insert(okul_no + "_" + adi_soyadi);
            mevcut_ogrenciler[std::move(okul_no)] = sinif_id;
        });
    // Holds the classes that had students before this call; classes created during the event walk
    // do not enter this set.
    std::set<std::string> db_siniflar;
    for (std::string& ad : ogrenci_kayitlari::ogrencili_sinif_adlari(db)) db_siniflar.insert(std::move(ad));

    // Dosyadan yalnız numaralar tutulur. Dosyadaki kimlikler (numara ve ad)
    // birbirinden farklıdır (her numaranın yalnız ilk geçişi okunur ve numara
    // "_" içermez): kayıtlı kimliklerden kaçının dosyada olduğu okurken sayılır.
    std::set<std::string> dosyadaki_numaralar, dosya_siniflar;
    long long dosyada_olan_kimlik = 0;
    std::optional<long long> mevcut_sinif_id;
    long long yeni_eklenen = 0, sinifi_degisen = 0, silinen = 0;
    bool ana_sinifi_bulundu = false;
    ogrenci_kayitlari::NumarayaGoreYazici yazici(db);

    // Events arrive in file order. An AnaSinifi event clears the current class, so its students
    // are ignored, as is any student before the first class header. If such students are already
    // saved, they are deleted below.
    liste.olaylari_gez([&](const Olay& o) {
        if (o.tur == Olay::AnaSinifi) {
            mevcut_sinif_id.reset();
            ana_sinifi_bulundu = true;
            return;
        }
        if (o.tur == Olay::Sinif) {
            dosya_siniflar.insert(o.sinif_adi);
            // sinif_yoksa_ekle returns the class id used for the students that follow, creating
            // the class when it is absent.
            mevcut_sinif_id = ogrenci_kayitlari::sinif_yoksa_ekle(db, o.sinif_adi);
            salon_kayitlari::salon_yoksa_ekle(db, o.sinif_adi);
            return;
        }
        if (!mevcut_sinif_id) return;
        const ListeOgrencisi& g = o.ogrenci;
        // Bir numaranın dosyadaki ilk geçişi geçerlidir.
        if (!dosyadaki_numaralar.insert(g.okul_no).second) return;
        // The number was recorded just above, so a saved student whose first row has no name is
        // neither updated nor deleted.
        if (g.adi_soyadi.empty()) return;
        if (mevcut_kimlikler.count(g.okul_no + "_" + g.adi_soyadi)) ++dosyada_olan_kimlik;
        auto it = mevcut_ogrenciler.find(g.okul_no);
        if (it != mevcut_ogrenciler.end()) {
            // Özel durum ve sınav dersi olduğu gibi kalır.
            if (it->second != mevcut_sinif_id) ++sinifi_degisen;
            yazici.guncelle(g.okul_no, g.adi_soyadi, g.cinsiyet, *mevcut_sinif_id);
        } else {
            yazici.ekle(g.okul_no, g.adi_soyadi, g.cinsiyet, *mevcut_sinif_id);
            ++yeni_eklenen;
        }
    });

    // Every saved number not seen under a class in the file is deleted.
    for (const auto& [no, k] : mevcut_ogrenciler) {
        if (dosyadaki_numaralar.count(no)) continue;
        yazici.sil(no);
        ++silinen;
    }

    // Compared only when both sides have classes, so an empty database or a file without class
    // headers skips the test. The differences are the symmetric difference: saved {9-A, 9-B} and
    // file {9-A, 9-C} give 9-B and 9-C, which are then ordered by the key from
    // sinif_mantikli_sirala.
    if (!db_siniflar.empty() && !dosya_siniflar.empty() && db_siniflar != dosya_siniflar) {
        std::vector<std::string> farklar;
        std::set_symmetric_difference(db_siniflar.begin(), db_siniflar.end(), dosya_siniflar.begin(),
                                      dosya_siniflar.end(), std::back_inserter(farklar));
        std::stable_sort(farklar.begin(), farklar.end(), [](const std::string& a, const std::string& b) {
            return sinif_mantikli_sirala(a) < sinif_mantikli_sirala(b);
        });
        throw ListeReddi(sinif_reddi(tur, farklar));   // bağlantı onaysız kapanır: hepsi geri alınır
    }

    // 5n > t means more than a fifth of the saved identities are missing: with t = 100, n = 21
    // rejects (105 > 100) while n = 20 passes. Both checks run after the writes, which are still
    // uncommitted at that point.
    if (!mevcut_kimlikler.empty()) {
        const long long t = static_cast<long long>(mevcut_kimlikler.size());
        const long long n = t - dosyada_olan_kimlik;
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
    // Dışarıdan gelen dosya ayrı okuyucu sürecinde, okuma sınırlarıyla okunur;
    // satırları iki geçişte de iletiden çıkarılır.
    const okuma_sureci::OkunanPdf pdf = okuma_sureci::pdf_oku(dosya_yolu, okuma_sureci::Okuma::Metin);
    // pdf stays alive for the whole call, which pdf_listesi requires because its stream rereads it
    // on each pass. PDF uses the HzEgik first-pass pattern, while the .xls paths use HzSube.
    return ogrenci_guncelle(pdf_listesi(pdf, {IlkGecisDeseni::HzEgik, NumaraliDesen::Yeni}), DosyaTuru::Pdf);
}
