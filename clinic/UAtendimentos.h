#pragma once
// TFrmAtendimentos: the attendance record, one medical attendance of one
// employee. The opener binds DsAtendimentos to its attendance dataset, on the
// row to work, writes the context (the Tag of DsAtendimentos: 1 from the
// clinic desk; the Tag of LbFuncionario: what the header must read of the
// employee, 0 nothing, 1 admission date and blood type, 2 also birth date and
// sex; the header edits it already knows) and shows it modally.
//
// The header, the twelve tabs by the user's rights, the lookups of unit,
// doctors, technical responsible and opinion (loaded on their first
// drop-down), the save of the row with its memos and records in one server
// transaction, the closing of a complementary attendance and its reopening.
// The tabs' own items: UAtendItens; the prints: UAtendImpressoes; the ASO
// release and dismissal buttons and the eSocial events: UAtendLiberacao.
// The "Pront. Digitalizado" tab is the employee's digitised record list.

#include "platform/ui/FormBase.h"

#include <QList>

#include <functional>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWheelEvent;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class Questionario;
class TListaDoctos_Anexo;

class TFrmAtendimentos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtendimentos(QWidget* parent = nullptr);

    DataSource* DsAtendimentos; // Tag: 1 opened from the clinic desk
    ClientDataSet* Atendimento() const;

    // The list of an employee's digitised record on a page (client,
    // employee, what runs before each action): the employee library, linked
    // above this one, gives its fListaProntuario when it registers its forms.
    using FabricaListaProntuario = std::function<TListaDoctos_Anexo*(
        QWidget* Pagina, std::function<int()> fCliente, std::function<int()> fFuncionario, std::function<void()> pAntes)>;
    static FabricaListaProntuario& ListaProntuario();
    // The "Pront. Digitalizado" tab's list (null without the employee library).
    TListaDoctos_Anexo* ListaPront_Anexo = nullptr;

    // Header.
    QLineEdit* EdID_Empresa;
    QLineEdit* EdNome_Empresa;
    QLabel* LbFuncionario; // Tag: what the header reads of the employee
    QLineEdit* EdID_Funcionario;
    QLineEdit* EdNome_Funcionario;
    QLabel* ImageFoto;
    QLineEdit* EdDta_Nascimento;
    QLineEdit* EdIdade;
    QLabel* LbSexo; // Tag: the sex (1 female)
    QLineEdit* EdSexo;
    QLineEdit* EdDta_Admissao;
    QLineEdit* EdTempo_Servico;
    QLineEdit* EdTipo_Sanguineo;
    QLineEdit* EdNome_Local;
    QLineEdit* EdCod_Local;
    QLineEdit* EdDsc_Lotacao;
    QLineEdit* EdCod_Lotacao;
    QLineEdit* EdDsc_Cargo;
    QLineEdit* EdCod_Cargo;
    QComboBox* CmbTipo_Exame;
    QLineEdit* EdInicio;
    QLineEdit* EdTermino;
    QLabel* LbID_Atendimento;
    QLabel* LbModulo;
    QLabel* LbTipo_Exame; // Tag 1: the exams are read again after the save
    DBEdit* DBEdCod_Senha;
    QComboBox* CmbTipo_UnidAtend;
    DBLookupComboBox* DBLkpCmbUnidAtend;
    DBLookupComboBox* DBLkpCmbMedico;
    QLineEdit* EdNome_Prestadora;

    QTabWidget* PgcAtendimento;
    QWidget* TabShtProntuario;
    QWidget* TabShtExFisico;
    QWidget* TabShtRiscos;
    QWidget* TabShtProcedimentos;
    QWidget* TabShtGuia_EncAtend;
    QWidget* TabShtDoencasDiag;
    QWidget* TabShtAnota_Medica;
    QWidget* TabShtASO;
    QWidget* TabShtReceituario;
    QWidget* TabShtComplementos;
    QWidget* TabShtPont_Anexo;
    QWidget* TabShteSocial;
    QList<QWidget*> Abas() const;

    QScrollArea* ScbProntuario; // the record page's contents
    QScrollArea* ScbExMedico;   // the physical examination page's; Tag: its questionnaire built
    DBMemo* DBMemoAnota_ExFisico;
    // Record tab (clinic/UAtendProntuario.cpp): the questionnaire built at
    // run time, the last three jobs and this attendance's evolution note.
    DataSource* DsProntuarios;
    DataSource* DsPront_Evolucao;
    QGroupBox* GbEmpregos;
    QList<DBEdit*> DBEdEmpregos;    // Empresa1, Cargo1, Tempo1, Empresa2, ... Tempo3
    QList<DBCheckBox*> DBCkbUsoEPI; // UsoEPI1..3
    QLabel* LbObsPront_Evolucao;
    DBMemo* DBMemoPront_Evolucao;
    QLabel* LbUsu_Cad_Pront_Evolucao;
    QLineEdit* EdUsu_Cad_Pront_Evolucao;
    // Physical examination tab.
    DataSource* DsAtend_ExFisico;
    QWidget* PnlExFisico; // the fixed controls, above the questionnaire
    QLabel* LbExameFisico; // Tag: the combos loaded
    DBEdit* DBEdPAD; // systolic
    DBEdit* DBEdPAS; // diastolic
    QComboBox* CmbClass_PA; // display only
    DBEdit* DBEdFreq_Cardiaca;
    DBEdit* DBEdFreq_Resp;
    DBEdit* DBEdTemperatura;
    DBEdit* DBEdPeso;
    DBEdit* DBEdAltura;
    DBEdit* DBEdIMC;
    QComboBox* CmbClass_IMC; // display only
    QLabel* LbIMCTexto;
    DBIndexComboBox* CmbBiotipo;
    DBEdit* DBEdCirc_Abdomen;
    DBEdit* DBEdCirc_Cintura;
    DBEdit* DBEdCirc_Quadril;
    DBEdit* DBEdRel_CintQuadril;
    DBIndexComboBox* CmbClass_DCV;
    DBCheckBox* DBCkbAtiv_Fisica;
    DBEdit* DBEdTipo_AtivFisica;
    DBEdit* DBEdFreq_AtivFisica;
    DBCheckBox* DBCkbBeb_Alcoolica;
    DBEdit* DBEdTemp_BebAlcoolica;
    DBIndexComboBox* CmbFreq_BebAlcoolica;
    DBCheckBox* DBCkbFumante;
    DBEdit* DBEdTemp_Fumante;
    DBEdit* DBEdFreq_Fumante;
    DBCheckBox* DBCkbUsou_Droga;
    DBEdit* DBEdTipo_Droga;
    DBDataPicker* DtpDta_IniDroga;
    DBDataPicker* DtpDta_FinDroga;
    DBDataPicker* DtpDta_DUM;
    QGroupBox* GbAnota_ExFisico;
    DBMemo* DBMemoDoencasDiag;
    DBMemo* DBMemoAnota_Medica;
    DBMemo* DBMemoParecer_Medico;
    DBGrid* GridRiscos;
    DBGrid* GridExames;
    DBGrid* GridGuias;
    DBGrid* GridDoencas;
    DBGrid* GridMedicamentos;
    DBGrid* GridAnexos;
    QPushButton* BtnInRiscos;
    QPushButton* BtnEdRiscos;
    QPushButton* BtnExRiscos;
    QPushButton* BtnInExames;
    QPushButton* BtnEdExames;
    QPushButton* BtnExExames;
    QPushButton* BtnInGuias;
    QPushButton* BtnEdGuias;
    QPushButton* BtnExGuias;
    QPushButton* BtnInDoencas;
    QPushButton* BtnExDoencas;
    QPushButton* BtnInMedicamentos;
    QPushButton* BtnExMedicamentos;
    // ASO tab.
    DBDataPicker* DtpDta_Atestado; // read-only: the certificate date or "Selecione »"
    DBLookupComboBox* DBLkpCmbParecer;
    QLineEdit* EdDscParecer;
    QLabel* LbDta_Inicio;
    QLineEdit* EdDta_Inicio;
    QLabel* LbDta_Demissao;
    QLineEdit* EdDta_Demissao;
    QPushButton* BtnLiberarASO; // Tag 1: no release right
    QPushButton* BtnDesligarFunc;
    QPushButton* BtnImpr_ASO; // hint: the ASO's package file, once read
    QPushButton* BtnImpr_ASOSR;
    // eSocial tab: the attendance's S-2220 rows (DM1's event dataset) and
    // its S-2221 rows (CdseSocial_Eventos2); the Tag of each dataset marks
    // an include in progress.
    DBGrid* DBGridS2220;
    DBGrid* DBGridS2221;
    QPushButton* BtnInS2220;
    QPushButton* BtnEdS2220;
    QPushButton* BtnInS2221;
    QPushButton* BtnEdS2221;
    // Complementos tab.
    QLabel* LbRespTecnico;
    DBLookupComboBox* DBLkpCmbRespTecnico;
    QLabel* LbMedCoord;
    DBLookupComboBox* DBLkpCmbMedCoord;
    QLabel* LbDta_Conclusao; // "Data de Fechamento"; Tag: the employee's newest attendance
    DBDataPicker* DtpDta_Conclusao;
    QPushButton* BtnReabrirAtendimento; // Tag 1: no release right
    QLineEdit* EdOrig_Registro;
    QLineEdit* EdDta_IniAtend;
    QLineEdit* EdDta_FinAtend;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QWidget* PanelBotoes;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsDetalhes;
    ClientDataSet* CdsAtend_Ad;
    ClientDataSet* CdsProntuarios;
    ClientDataSet* CdsPront_Anamnese;
    ClientDataSet* CdsPront_AnamObs;
    ClientDataSet* CdsPront_Evolucao;
    ClientDataSet* CdsAtend_ExFisico;
    ClientDataSet* CdsAtend_ExFisAnam;
    ClientDataSet* CdsAtend_ExFisObs;
    ClientDataSet* CdsAtend_Riscos;
    ClientDataSet* CdsAtend_Exames;
    ClientDataSet* CdsAtend_DoencasDiag;
    ClientDataSet* CdsAtend_Medicamentos;
    ClientDataSet* CdsGuia_EncAtend;
    ClientDataSet* CdsPront_Anexo;
    ClientDataSet* CdsUnidAtend;
    ClientDataSet* CdsMedicos;
    ClientDataSet* CdsMedCoord;
    ClientDataSet* CdsRespTecnico;
    ClientDataSet* CdsAtend_Parecer;
    ClientDataSet* CdseSocial_Eventos2;

    // The save; BtnOk closes a complementary attendance with a closing date,
    // any other caller (nullptr) withdraws that date instead.
    void pGravarAtendimento(QPushButton* Botao);
    void pAbrirDetalhe(ClientDataSet* Cds);
    QString fUltimoAtendimento();
    void pHabilitaCampos(bool bAberto);
    void pAtualizaAbaASO();
    // The company's rules for the ASO of this attendance (clinic::fRecusaASO)
    // over its exams, opened first: for its print, or with bLiberar for its
    // release. A refusal shows its message and aborts silently.
    void pVerificaLiberacaoASO(bool bLiberar);
    void BtnReabrirAtendimentoClick();
    // The ASO tab's release or dismissal button: saves, checks the doctor
    // and the release rules, runs the release dialog in the button's mode.
    void pLiberarASO(QPushButton* Botao);
    // The eSocial tab: opens both grids' rows, sets their buttons.
    void pAbaeSocial();
    void pHabBotoeseSocial();
    // Include (a new row of the code, then linked to the attendance) or edit
    // the current row of the S-2220 (2220) or S-2221 (2221) grid.
    void pEventoeSocial(int iCodEvento, bool bIncluir);
    void PgcAtendimentoChange();
    int StatusMostrado() const;
    // The record tab: opens the record, its answers, notes and this
    // attendance's evolution note, builds the questionnaire and sets the
    // evolution note's labels.
    void pMontaAnamnese();
    // The physical examination tab, each time it is shown: the read-only
    // flag and the questionnaire the first time, the row, the combos.
    void pAbaExFisico();
    void pMontaAnamneseExFisico();
    // Leaving a pressure edit, the weight or the height with a changed text:
    // the pressure class, the body-mass index and its class.
    void pSaiPressao();
    void pSaiIMC();

    // The item lists' actions (UAtendItens.cpp): each is stored at once.
    void pSalvaAntesItem();
    void BtnInExamesClick();
    void BtnExExamesClick();
    void BtnInRiscosClick();
    void BtnEdRiscosClick();
    void BtnEdExamesClick();
    void BtnInDoencasClick();
    // Referral slips: a new one is stored first (from this attendance), then
    // edited; the editor works on the list's row.
    void BtnInGuiasClick();
    void BtnEdGuiasClick();
    // The editor on the list's current slip; a new one goes when the editor
    // is cancelled.
    void pEditaGuia(bool bNova);
    void BtnInMedicamentosClick();
    void pExcluiItens(ClientDataSet* Cds, DBGrid* Grid);
    void pHabBotoesItens();

protected:
    void FormShow() override;
    // The wheel anywhere on the form scrolls the record or the physical
    // examination page by one step of its bar; other pages ignore it.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMonta();
    void pMontaAbaProntuario();
    void pMontaAbaExFisico();
    void pHabilitaProntuario(bool bAberto);
    void pHabitos();
    void pMostraClassePA(int iClasse);
    void pMostraClasseIMC(int iClasse);
    void pMontaItens();
    void pMontaLiberacao();
    void pCabecalho();
    void pDadosFuncionario();
    void pAbas();
    void pAbaComplementos();
    void pLeDireitoLiberacao();
    bool fDireitoLiberacao() const;
    bool fUltimo() const;
    void pCarregaUnidades();
    void pCarregaMedicos();
    void pCarregaLista(DBLookupComboBox* Combo, ClientDataSet* Lista, const QString& sSQL);
    void pTipoUnidadeEscolhido();
    void pUnidadeEscolhida();
    void pMedicoEscolhido();
    void pCarregaParecer();
    void pEditaLinha();
    bool pRodaPagina(int iDelta);

    QVariant m_unidade; // the values shown when their lists dropped down
    QVariant m_medico;
    int m_tipoUnidade = 0;
    bool m_direitoLiberacaoLido = false;
    bool m_abaASOMostrada = false;
    Questionario* m_questProntuario = nullptr;
    Questionario* m_questExFisico = nullptr;
};

} // namespace vemo
