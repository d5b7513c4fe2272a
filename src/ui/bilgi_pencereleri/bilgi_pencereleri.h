// Destek ekranının üç bilgi penceresi. Her işlev pencereyi `parent`ın
// üstünde modal olarak kurar ve hemen döner; pencere kapatılınca yok olur.
#pragma once

#include <QString>

class QWidget;
class QDialog;

QDialog* gizlilik_popup_ac(QWidget* parent);
QDialog* iletisim_popup_ac(QWidget* parent);
QDialog* lisans_sozlesmesi_popup_ac(QWidget* parent);

namespace iletisim {
// Konuya göre e-posta konusu ve gövdesi (gövdenin sonunda sistem bilgisi).
struct EpostaMetni {
    QString konu;
    QString govde;
};
EpostaMetni eposta_metni(const QString& konu);
// "OS: " + işletim sisteminin adı + " " + sürümü.
QString sistem_bilgisi();
// UTF-8 yüzde kodlaması: harf, rakam ve "_.-~/" olduğu gibi kalır.
QString yuzde_kodla(const QString& metin);
// "mailto:" adresi, konu ve gövdeyle.
QString mailto_adresi(const QString& adres, const QString& konu);
}  // namespace iletisim
