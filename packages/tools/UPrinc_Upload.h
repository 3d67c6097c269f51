#pragma once
// Package tool_upload, class TFrmPrinc_Upload: loads a client's work
// environments, positions, organisational structure and employees from a
// named range of an Excel 97-2003 workbook, one phase per run: the header
// check and the row validation (UUploadRegras), the rejected rows corrected
// and validated again, and the accepted rows sent to the server in one call
// (UUploadServidor).

#include "packages/tools/UPlanilhaXls.h"
#include "packages/tools/UUploadRegras.h"

#include "platform/packages/PackageForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace vemo {
class ClientDataSet;
class DataSource;
class DBGrid;
} // namespace vemo

namespace vemo::packs {

class TFrmPrinc_Upload : public PackageForm {
    Q_OBJECT
public:
    TFrmPrinc_Upload();
    ~TFrmPrinc_Upload() override;

    QLabel* LbTitulo;
    QLabel* LbEmpresa; // the provider company
    QLineEdit* EdCod_Empresa;
    QLabel* LbPesquisaEmpresa;
    QLineEdit* EdNome_Empresa;
    QLineEdit* EdCNPJ_Empresa;
    QComboBox* CmbFaseImportacao;
    QComboBox* DBLkpCmbLocal; // CdsLocais: ID_Local as item data
    QLineEdit* EdNome_Arquivo;
    QLabel* LbArquivo;       // "Pesquisar" / "Novo"
    QLineEdit* EdNome_Definido;
    QLabel* LbNomeDefinido;  // "Abrir" / "Novo"
    QPushButton* BtnValidar; // "Validar Dados" / "Nova Seleção"
    QPushButton* BtnUpload;
    QProgressBar* PrbValidacao;
    QTabWidget* PgcDados;
    QWidget* TbsPlanilha;
    QWidget* TbsInconsistentes;
    QWidget* TbsValidados;
    QTableWidget* GrdPlanilha;
    DBGrid* DBGrdErro;
    DBGrid* DBGrdOK;
    QLabel* LbQuantidade;
    QLabel* LbRevalida;
    QLabel* LbTodos;

    ClientDataSet* CdsLocais;
    ClientDataSet* CdsLotacoesOK;
    ClientDataSet* CdsLotacoesErro;
    ClientDataSet* CdsCargosOK;
    ClientDataSet* CdsCargosErro;
    ClientDataSet* CdsEstruturaOK;
    ClientDataSet* CdsEstruturaErro;
    ClientDataSet* CdsFuncionariosOK;
    ClientDataSet* CdsFuncionariosErro;

    // The steps, as the controls run them (the tests call them too).
    void pEscolheArquivo(const QString& sArquivo);
    void pAbreNomeDefinido();
    void pSaiCodEmpresa();
    void pEscolheFase(int iFase);
    void pValidar();
    void pRevalida(bool bTodos);
    void pUpload();

    int iFase() const;
    ClientDataSet* CdsOK(int iFase) const;
    ClientDataSet* CdsErro(int iFase) const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void criaDatasets();
    void pCarregaLocais();
    void pEstadoControles();
    void pMostraResultado();
    void pNovaSelecao();
    LinhaValidada fValida(const LinhaPlanilha& L, const ContextoUpload& C);
    void pGuardaAceita(const QVariantMap& valores);
    int iID_LocalEscolhido() const;
    QVariant localEscolhido(const char* campo) const;

    TabelaXls m_tabela;
    bool m_tabelaAberta = false;
    bool m_validado = false;
    int m_idCliente = 0;
    QString m_codAceito;
    // The code last refused, said once.
    QString m_codRecusado;
    int m_clienteLocais = -1;
    int m_idUsuario = 0;
    ContextoUpload m_contexto;
    DataSource* m_dsErro;
    DataSource* m_dsOK;
};

} // namespace vemo::packs
