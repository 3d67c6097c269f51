#pragma once
// TFrmCadCli_Parceiros: the record of a partner's client (module 155), a
// company record (TFrmCadPessoaJuridica) whose role is "Cli_Parceiro",
// opened from the page "Prestador - Clientes" of the partner record while
// that partner is the current row of TDM1's partners. Opening links the
// company to that partner (fReligaParceiro). Besides the legal-person rows it
// keeps the client settings row (Cli_Ad, with a client's defaults) and the
// link (Cli_Parceiros), all saved with the company in one transaction.
//
// Pages: "Geral"; "Ambientes de Trabalho", "Cargos" and "Funcionários" (the
// company's rows of modules 15, 16 and 160, searched within the company);
// "PCMSO - Estrutura Organizacional" (only with the consult right on
// resource 1 of module 155): environments, their positions, and each
// position's risks (the risk picker) and requested exams, each change applied
// at once; the server checks the rights and deletes what lies under a deleted
// environment or position.
//
// While it is open the work-site form opens on work environments
// (Tipo_Lotacao marker 2) and the employee record does not require the NIT.

#include "UCadPessoaJuridica.h"
#include "UCliListas.h"

class QCheckBox;

namespace vemo {

class DBCheckBox;

class TFrmCadCli_Parceiros : public TFrmCadPessoaJuridica {
    Q_OBJECT
public:
    explicit TFrmCadCli_Parceiros(QWidget* parent = nullptr);

    QTabWidget* PgcCli_Parceiros;
    QWidget* TbsGeral;
    QLineEdit* EdID_Parceiro;
    QLineEdit* EdNome_Parceiro;
    DBLookupComboBox* DBLkpCmbMedCoord;
    DBCheckBox* DBCkbBloqueado; // "Bloquear Atendimento": ticked for 0
    clients::ListaCliente Ambientes, Cargos, Funcionarios;
    // "PCMSO - Estrutura Organizacional"
    QWidget* TbsPCMSO;
    QLabel* LbLotacoes;
    QLabel* LbCargos;
    DBGrid* DBGridCli_ParLotacoes;
    DBGrid* DBGridCli_ParCargos;
    DBGrid* DBGridCli_MRRiscosExames;
    QTabWidget* PgcRiscosExames; // "Riscos", "Exames Solicitados"
    QPushButton* BtnInLotacao;
    QPushButton* BtnExLotacao;
    QPushButton* BtnInCargo;
    QPushButton* BtnExCargo;
    QPushButton* BtnInRiscoExame;
    QPushButton* BtnExRiscoExame;

    ClientDataSet* CdsCli_Ad;
    ClientDataSet* CdsCli_Parceiros;
    ClientDataSet* CdsMedCoord;
    ClientDataSet* CdsCli_ParLotacoes;
    ClientDataSet* CdsCli_ParCargos;
    ClientDataSet* CdsCli_ParRiscos;
    ClientDataSet* CdsCli_ParExames;
    DataSource* DsCli_Parceiros;
    DataSource* DsCli_ParRiscosExames;

    // A page entered: its list prepared.
    void pEntraPagina();
    void pPesquisa(clients::ListaCliente& Lista);
    void pHabBotoes() override;
    void pIncluir(clients::ListaCliente& Lista);
    void pEditar(clients::ListaCliente& Lista);
    void pExcluir(clients::ListaCliente& Lista);
    // The PCMSO structure.
    void pIncluiLotacoes();
    void pIncluiCargos();
    void pIncluiRiscos();
    void pIncluiExames();
    void pExcluiEstrutura(ClientDataSet* Lista, DBGrid* Grid);
    void pCarregaCargos();
    void pCarregaLista();

protected:
    void pAbreDetalhes() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    // An item of the structure chosen in the search dialog (several rows):
    // module iModulo over Busca within Filtro; each chosen row's sIdBusca not
    // yet in Lista (its sId) is added with its description (sDescricao, cut
    // to iTamanho) under the current environment or position, and applied.
    struct ItemPesquisa {
        ClientDataSet* Lista;
        qint16 iModulo;
        ClientDataSet* Busca;
        FiltroPesquisa Filtro;
        QString sTitulo;
        const char* sIdBusca;
        const char* sId;
        const char* sDescricao;
        int iTamanho;
    };
    void pIncluiDaPesquisa(const ItemPesquisa& Item);
    clients::ListaCliente fLista(const char* sNome, const QString& sTitulo, qint16 iModulo);
    clients::ListaCliente& fListaDaPagina(QWidget* Pagina);
    void pCriaGeral();
    void pCriaPCMSO();
    void pReliga();
    void pAbreEstrutura();
    bool fDireitoEstrutura(int iOperacao);

    QVariant m_nitObrigatorio;
};

} // namespace vemo
