#pragma once
// TFrmCadFuncionarios: the employee record (module 160): one person stored
// as an employee of the client company current in the main window, with the
// physical-person data, the employee's additional data, the general
// observation and the link with that client (code, pre-registration, bond,
// charging). Below the personal data: the occupation summary and the tabs
// of the employee's admissions, attendances, referral slips, work-accident
// communications, absences and prints.

#include "UCadFuncionarioBase.h"

#include "core/UControlesCadastro.h"

class QCheckBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class MaskEdit;
class TListaDoctos_Anexo;
namespace clients {
class ControleCBO;
class ControlesPessoa;
} // namespace clients

class TFrmCadFuncionarios : public TFrmCadFuncionarioBase {
    Q_OBJECT
public:
    explicit TFrmCadFuncionarios(QWidget* parent = nullptr);

    DBEdit* DBEdNome;
    DBEdit* DBEdFantasia;
    DBEdit* DBEdNro_Docto;
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCCM_NIT;
    QLabel* LbNIT_Obrig; // red asterisk of a required NIS
    ClientDataSet* CdsPess_Obs; // formProf: the training professional's background
    DataSource* DsPess_Obs;
    ClientDataSet* CdsPaises;
    DBLookupComboBox* CmbPais;
    QLabel* LbGrupoRG; // "Registro Geral (RG)" / "Registro Estrangeiro (RNE)"
    DBEdit* DBEdNat_Cod_Municipio; // the birthplace, on the additional row
    QLabel* LbNome_Naturalidade;
    DBEdit* DBEdComplemento;
    QLabel* LbNome_Municipio;
    QLabel* LbPesquisarMapa;
    QLabel* LbPesqMunicipio;
    QLabel* LbPesqNaturalidade;
    DBEdit* DBEdSite;
    QLabel* LbEnviar;
    QLabel* LbAbrir;
    DBCheckBox* CkbindTreiCapProf;
    clients::ControlesPessoa* Controles;
    DBDataPicker* DtpDta_Nascimento;
    DBIndexComboBox* CmbSexo;
    DBIndexComboBox* CmbEst_Civil;
    DBEdit* DBEdOrgao_EmissorRG;
    DBEdit* DBEdUF_RG;
    DBEdit* DBEdNro_CTPS;
    DBEdit* DBEdSerie_CTPS;
    DBEdit* DBEdUF_CTPS;
    DBEdit* DBEdCep;
    DBEdit* DBEdTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    DBEdit* DBEdUF;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdEmail;
    DBIndexComboBox* CmbTipo_Sanguineo;
    DBIndexComboBox* CmbRaca;
    DBIndexComboBox* CmbDeficiencia;
    DBIndexComboBox* CmbEnq_Deficiencia;
    DBCheckBox* CkbObito;
    DBDataPicker* DtpDta_Obito;
    QCheckBox* CkbSem_Vinculo;
    QLineEdit* EdcodCateg; // the worker category of the link row
    QLabel* LbCateg_Obrig;
    QCheckBox* CkbNao_Cobrar;
    QCheckBox* CkbPre_Cadastro;
    QLabel* LbLibera;
    DBMemo* DBMemoObs;

    QTabWidget* PgcFuncionario;
    QWidget* TabShtDadosPessoais;
    QWidget* TabShtFormacao;
    MaskEdit* EdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesquisarCBO;
    DBMemo* DBMemoformProf;
    QWidget* TabShtLotacaoAtual; // Tag 1: a child form changed the occupation
    QLabel* LbResumoOcupacao;
    QWidget* TabShtAdmissoes;
    QWidget* TabShtAtendimentos;
    QWidget* TabShtGuia_Enc;
    QWidget* TabShtCAT;
    QWidget* TabShtAfastamento;
    QWidget* TabShtPront_Anexo; // "Prontuário Digitalizado"
    TListaDoctos_Anexo* ListaPront_Anexo;
    QWidget* TabShtImpressoes;
    QLabel* ImageFoto; // the photo (137 x 167); a click takes a new one
    QLabel* LbExFoto;  // "Excluir" the photo
    ClientDataSet* CdsFunc_Admissoes;
    DBGrid* GridAdmissoes;
    QPushButton* BtnInFunc_Admissoes;
    QPushButton* BtnEdFunc_Admissoes;
    QPushButton* BtnExFunc_Admissoes;
    DBGrid* GridAtendimentos; // DM1->CdsAtendimentos: the employee's attendances at this client
    QPushButton* BtnInAtendimentos;
    QPushButton* BtnEdAtendimentos;
    QPushButton* BtnExAtendimentos;
    DBGrid* GridGuia_Enc; // DM1->CdsGuia_Enc: the employee's referral slips at this client
    QPushButton* BtnInGuia_Enc;
    QPushButton* BtnEdGuia_Enc;
    QPushButton* BtnExGuia_Enc;

    bool Liberado() const { return m_liberado; }
    void LbLiberaClick();
    void CkbSem_VinculoClick();
    void CkbNao_CobrarClick();
    void BtnInFunc_AdmissoesClick();
    void BtnEdFunc_AdmissoesClick();
    void BtnExFunc_AdmissoesClick();
    // The photo: a click on it opens the capture form (the record saved
    // first: a person without an id has no folder); "Excluir" deletes it.
    void ImageFotoClick();
    void LbExFotoClick();
    // The attendances tab: a new attendance (the new-attendance dialog,
    // then the attendance record on the new row), the record of the current
    // one, the delete of an open one ("E" + id as owner data).
    void BtnInAtendimentosClick();
    void pMostraAtendimento();
    void BtnExAtendimentosClick();
    // The referral slips tab: a new slip (the new-slip dialog stores it, then
    // the slip editor on it), the editor on the current slip, the delete of
    // the selected ones.
    void BtnInGuia_EncClick();
    void pMostraGuia();
    // bNova: the slip was just stored; cancelled, it goes.
    void pEditaGuia(bool bNova);
    void BtnExGuia_EncClick();
    // The occupation summary's text from a link row (the form's own when
    // none is given).
    QString fResumoOcupacao(const ClientDataSet* Vinculo = nullptr) const;
    // After a child form marked a change (the Tag of TabShtLotacaoAtual):
    // the summary from the server's detail of the employee, the link row
    // read again unless it holds changes not saved yet, the mark cleared.
    void pAtualizaOcupacao();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pValidaRegistro() override;
    void pRegistroSalvo() override;
    void pPadroesPess_Fisica(ClientDataSet* Cds) override;
    int fStatusNovoVinculo() const override;
    void pCamposNovoVinculo(ClientDataSet* Cds) override;
    void pVinculoMostrado() override;
    void FormClose() override;

private:
    QWidget* fAba(const char* sNome, const QString& sTitulo);
    void pRegrasObrigatorios();
    void pMarcaVinculo(const char* sCampo, const QCheckBox* Caixa);
    void pProtecao();
    bool fAbaMostrada(QWidget* Aba) const;
    void pAbreAdmissoes();
    void pMontaListaAba(QWidget* Aba, ClientDataSet* Cds, const char* sNome, DBGrid*& Grid, QPushButton*& BtnIn,
                        QPushButton*& BtnEd, QPushButton*& BtnEx);
    void pMontaAtendimentos();
    void pAbreAtendimentos();
    void pHabAtendimentos();
    void pMontaGuias();
    void pAbreGuias();
    void pHabGuias();
    void pHabAdmissoes();
    void pMostraAdmissao();
    void pResumo();
    void pRegrasPais();
    void pValidaFuncionario();
    void pAbaFormacao();
    void pMostraFoto();
    void pFotoSalva(const QPixmap& Foto);
    void pFlagFoto(int iValor);

    bool m_liberado = false;
    QString m_nisMostrado;
    int m_paisMostrado = -1;
    CodigoPesquisa m_municipio;
    CodigoPesquisa m_naturalidade;
    clients::ControleCBO* m_cbo;
};

} // namespace vemo
