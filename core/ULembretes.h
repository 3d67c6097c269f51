#pragma once
// TFrmLembretes: the logged user's appointments whose reminder is due, in
// the main window's dataset CdsLembretes (the window has none of its own).
// The user opens one, postpones its reminder or discards one or all; the
// window closes itself once the list is empty after a postponement or a
// discard. The server writes the reminders (TDMUsuarios.fAdia_Lembrete and
// fDescarta_Lembretes), only the logged user's own, every value bound;
// "Descartar tudo" is one call and one transaction.

#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

// The fields of the due-reminders list: the reminder's appointment, date,
// time (hh:nn), subject, type ("Compromisso") and the overdue text
// Conc_Prevista ("Conclusão prevista para"), computed at each load.
void pCamposLembretes(ClientDataSet* CdsLembretes);
// Loads the logged user's due reminders at the server's date, read at each
// load (fDataLembretes), and the time of day (fAgoraLocal). The program may
// stay open across midnight: the reminders of the new day come, and the
// overdue texts, the red rows and "1 mês" count from that date.
void pCarregaLembretes(ClientDataSet* CdsLembretes);
// The date of the last load: the reminders' today (the working date before
// the first load).
QDate fHojeLembretes();

class TFrmLembretes : public FormBase {
    Q_OBJECT
public:
    explicit TFrmLembretes(ClientDataSet* CdsLembretes, QWidget* parent = nullptr);
    ~TFrmLembretes() override;

    QLabel* LbCompromisso;
    QLabel* LbDta_Compromisso;
    DataSource* DsLembretes;
    DBGrid* DBGridLembretes;
    QPushButton* BtnAbrir;         // "Abrir Item"
    QPushButton* BtnDescartar;     // "Descartar"
    QPushButton* BtnDescartarTudo; // "Descartar tudo"
    QLabel* LbAdiar;
    QComboBox* CmbAdiar;
    QPushButton* BtnAdiar; // "Adiar"

    void BtnAbrirClick();
    void BtnAdiarClick();
    void BtnDescartarClick();
    void BtnDescartarTudoClick();
    // The caption and the labels of the current row.
    void pMostraAtual();

protected:
    void FormShow() override;

private:
    void pFechaSeVazio();
    // Takes the current row out of the list only (the appointment stays).
    void pRetiraDaLista();

    ClientDataSet* m_lembretes;
};

} // namespace vemo
