#pragma once
// TFrmAtend_Procedimentos: the result of one exam (procedure) of an
// attendance: where and by whom it was done, the result, its occupational
// character and evolution, the referral to a specialist, its validity, its
// flags for the documents, the toxicological exam's code, the billing data
// and up to ten digitised result pages kept in the server's file store.
//
// The opener writes its origin into the Tag of DsAtend_Exames (0 the
// attendance record's exam list, 1 the consulting room's queue or exam
// history, 2 the exam results' row), binds DsAtend_Exames to the exam row
// and DsAtendimentos to the attendance data (for origins 1 and 2 the same
// row, which carries the attendance's columns and its status as
// StatusAtend), shows the form modally and releases it. The attendance
// record also copies its own DsAtendimentos' Tag (1: opened from the desk or
// the consulting room's queue), so that the save hands a changed result on
// to the queue.
//
// "Confirmar" saves (pGravarProcedimento): the exam row with the unit
// command "V" as owner data when its unit kind or unit changed, its pages
// and its note; then the result goes to the exam results' list (origin 2) or
// to the open consulting room's queue (pAtualizaFila).

#include "platform/ui/FormBase.h"

#include <QVariant>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

class TFrmAtend_Procedimentos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtend_Procedimentos(QWidget* parent = nullptr);

    DataSource* DsAtend_Exames;
    DataSource* DsAtendimentos;
    // Origin 2: the exam results' list, whose current row takes the exam's
    // new result after a save (set by the results form before showing).
    ClientDataSet* CdsExamesLista = nullptr;

    // The consulting room, while it is open, answers here: its current queue
    // row takes the medical exam's new result (RExMedico) and is applied.
    // Empty while no consulting room is open.
    static std::function<void(int iResultado)>& pAtualizaFila();

    ClientDataSet* CdsAtend_ExamesAd;
    ClientDataSet* CdsAtend_ExamesDig;
    ClientDataSet* CdsDetalhes;
    ClientDataSet* CdsUnidAtend;
    ClientDataSet* CdsProfissionais;
    ClientDataSet* CdsEspecialidades;
    DataSource* DsAtend_ExamesAd;

    QTabWidget* PgcProcedimento;
    QWidget* TabShtProcedimento;
    QWidget* TabShtDigitalizado;
    QWidget* TabShtFinanceiro;

    DBEdit* DBEdID;
    QLineEdit* EdDsc_Exame;
    QLineEdit* EdprocRealizado;
    QComboBox* CmbTipo_UnidAtend;
    DBLookupComboBox* DBLkpCmbUnidAtend;
    QLabel* LbID_UnidAtend_Obrig;
    DBLookupComboBox* DBLkpCmbProfissional;
    QLabel* LbID_Profissional_Obrig;
    DBRadioGroup* DBRgpRealizacao;
    DBDataPicker* DtpDta_Exame;
    DBRadioGroup* DBRgpResultado;
    QRadioButton* RbtnOcupacional;
    QRadioButton* RbtnNaoOcupacional;
    QRadioButton* RbtnNA;
    QRadioButton* RbtnEstavel;
    QRadioButton* RbtnAgravamento;
    DBLookupComboBox* DBLkpCmbEspecialista;
    QPushButton* BtnEnc_Especialista;
    DBCheckBox* DBCkbDeveLaudo;
    DBEdit* DBEdValidade;
    QLineEdit* EdValidoAte;
    DBRadioGroup* DBRgpExigencia;
    DBRadioGroup* DBRgpordExame;
    DBCheckBox* DBCkbRel_Anual;
    DBCheckBox* DBCkbPPP;
    DBCheckBox* DBCkbASO;
    DBEdit* DBEdcodSeqExame;
    QLabel* LbcodSeqExame_Obrig;
    DBCheckBox* DBCkbindRecusa;
    DBCheckBox* DBCkbeSocial;
    DBRadioGroup* DBRgpStatus;
    DBMemo* DBMemoObs;
    QPushButton* BtnAvaliacao;
    DBRadioGroup* DBRgpPgto;
    DBEdit* DBEdVlr_Exame;
    DBCheckBox* DBCkbCobrado;
    QLineEdit* EdDta_Cad;
    QLineEdit* EdUsu_Cad;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The digitised pages, index n - 1 for page n (control names end in n,
    // "0" for page 10).
    std::array<QPushButton*, 10> PanelDig{};
    std::array<QLabel*, 10> LbExDig{};
    std::array<QLineEdit*, 10> EdDsc_Dig{};

    ClientDataSet* Exame() const;
    ClientDataSet* Atendimento() const;
    int Origem() const;

    void BtnOkClick();
    void pGravarProcedimento();
    void pValidaProcedimento();
    void pHabilitaProcedimento(bool bEditavel);
    void pHabilitaResultado();
    // Kind 1 records the uploaded page n with its extension (without the
    // point); kind 2 deletes page n's row.
    void pRegistraPagina(int iTipo, int iPagina, const QString& sExtensao);
    // A click on page n's panel: the upload of its file, or its view.
    void PanelDigClick(int iPagina);
    // The upload of a chosen file into page n (PanelDigClick after the open dialog).
    void pEnviaPagina(int iPagina, const QString& sArquivo);
    void LbExDigClick(int iPagina);
    void BtnEnc_EspecialistaClick();
    void BtnAvaliacaoClick();
    // The audiological evaluation of the audiometry exam (8), editable by the
    // same rule as the visual acuity's (fTagAvaliacao).
    void pAvaliacaoAudiologica();
    // The status the exam's evaluation forms take as their Tag (0 editable):
    // the attendance's (origins 0 and 1) or the exam's result (origin 2).
    QVariant fStatusAvaliacao() const;
    // What the audiometry and the visual acuity forms get as their
    // attendance's Tag (0 editable): the status handed on, 0 when empty.
    int fTagAvaliacao() const;
    // The header of the evaluation forms by the origin: the attendance
    // record's edits, the consulting room's company and queue row, or the
    // exam results' row.
    void pCabecalhoAvaliacao(QLineEdit* EdNome_Empresa, QLineEdit* EdID_Empresa, QLineEdit* EdNome_Funcionario,
                             QLineEdit* EdID_Funcionario) const;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pMonta();
    void pMontaPaginas();
    void pEditaExame();
    // Asks to save first while the exam row is being edited; No aborts.
    void pSalvaAntes();
    void pTipoUnidade(bool bDados);
    void pRegraUnidade();
    void pRegraRecusa();
    void pMostraRadios();
    void pValidoAte();
    void pMostraPaginas();
    void pMarcaPagina(int iPagina, bool bComArquivo, const QString& sDescricao = QString());
    void pSaiDescricao(int iPagina);
    QString fPasta() const;
    QString fArquivo(int iPagina, const QString& sExtensao) const;
    void pAbreParametros(ClientDataSet* Cds);
    void pAvaliacaoAcuidade();

    bool m_mostrado = false;
    bool m_unidadeHabilitada = false;
    bool m_recusaHabilitada = false;
    int m_tipoUnidade = 0;        // the unit kind the lists hold
    QVariant m_unidadeLista;      // the unit shown when the list dropped down
    QVariant m_tipoGravado;       // } the unit kind and unit last stored,
    QVariant m_unidadeGravada;    // } for the unit command
    QVariant m_resultadoMostrado; // for the queue (origin 0 from the desk, origin 1)
    bool m_paginasVistas = false;
    bool m_direitoPaginas = false;
    std::array<QString, 10> m_descricaoEntrada;
};

} // namespace vemo
