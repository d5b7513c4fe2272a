// Takvim ekranının ders sepetinin saklanması ve listesi: sepet
// `sinav_sepeti` ayarında (servisler/cizelge_kayitlari/sinav_sepeti.h)
// saklanır ve sepet alanına çizilir. Sepetin kendisi ve ekleme, silme, sıralama
// kuralları takvim modelindedir (takvim_modeli.h); servis ekranın alanlarına
// dokunmaz.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <functional>
#include <string>
#include <vector>

class QObject;
class QScrollArea;
class TakvimModeli;

class TakvimSepetServisi {
public:
    TakvimSepetServisi() = delete;
    // Modelin sepetini ayara yazar; ayar yazılamazsa hata çağırana geçer.
    static void sepeti_kaydet(const TakvimModeli& model);
    // Ayardaki sepeti (yoksa "[]") modele okur ve true döner. Okunamayan
    // metin boş sepet verir (false) ve saklı metin bir sonraki değişikliğe
    // kadar kalır; ayarın kendisi okunamazsa hata çağırana geçer ve model
    // değişmez.
    static bool sepeti_yukle(TakvimModeli& model);
    // Sepeti sıralar, saklar ve çizer. Saklanamazsa hata çağırana geçer ve
    // liste olduğu gibi kalır.
    static void sepeti_ciz(TakvimModeli& model, QScrollArea* liste, QObject* baglam, std::function<void(int)> sil);
    // Sepeti sıralar ve saklamadan `liste` alanına çizer (her kalem: sınıflar,
    // ders ve "Sil"); "Sil" butonu `sil(konum)` çağırır.
    static void sepet_listesini_ciz(TakvimModeli& model, QScrollArea* liste, QObject* baglam,
                                    std::function<void(int)> sil);
};
