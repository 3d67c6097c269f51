#pragma once
// TFrmPesquisaFuncionario: the employee search across the client companies
// ("Pesquisa Geral de Funcionários"), over the main data module's employee
// list (TDM1::CdsCli_Funcionarios, module 160). Within one company (its id
// in the Tag of LbID_Cliente, code and name in EdID_Cliente and
// EdNome_Empresa before the dialog shows) or across companies; the general
// search mark (Tag 1 of LbPesqEmpresa) leaves the partners' clients out of a
// search without a company.
//
// Selection mode: "Confirmar" (or a double click) ends with modal result 1
// and the chosen employee as the list's current row; with a multi-select
// grid the opener also reads the grid's selected rows. Browse mode (the
// bottom bar hidden): a double click opens the employee record. The opener
// reads the list between ShowModal and the dialog's release, which closes it.

#include "platform/ui/FormBase.h"

#include "core/UPesquisaServidor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmPesquisaFuncionario : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPesquisaFuncionario(QWidget* parent = nullptr);
    ~TFrmPesquisaFuncionario() override;

    QLabel* LbID_Cliente;       // Tag: the company's id; Hint: the company code last processed
    QLineEdit* EdID_Cliente;    // the company's code (its person id)
    QLineEdit* EdNome_Empresa;  // read only
    QLabel* LbPesqEmpresa;      // "Pesquisar" (companies); Tag 1: general search
    QLabel* LbPesquisa;
    QLineEdit* EdTextoPesquisa; // "Digite o que você gostaria de pesquisar"
    QLabel* LbPesquisaPor;
    QComboBox* CmbDisplayLabel; // "Pesquisar por"
    QComboBox* CmbCampos;       // hidden: the field names of CmbDisplayLabel's labels
    QLabel* LbTipo_Pesquisa;
    QComboBox* CmbTipoPesquisa; // "Tipo da Pesquisa"
    QPushButton* BtnEditar;
    QPushButton* BtnIncluir;
    DataSource* DsPesquisa;
    DBGrid* DBGridPesquisa;
    QWidget* PanelBotoes; // "Confirmar", "Cancelar"
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* Lista() const;
    // The filter of the searches: the company, else (general search) the
    // companies that are not a partner's client, else none.
    FiltroPesquisa fFiltro() const;

    void EdTextoPesquisaEnter();
    void CmbDisplayLabelChange();
    // The company code left: looks the company up.
    void EdID_ClienteExit();
    void LbPesqEmpresaClick();
    void BtnOkClick();
    void DBGridPesquisaDblClick();
    void BtnIncluirClick();
    void BtnEditarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int fEmpresa() const;
    // The company taken (id, name, client-kind marker) or forgotten (0).
    void pEmpresa(int iID, const QString& sNome, int iCliente);
    // The search rebuilt under the current filter.
    void pMontaFiltroCliente();
    void pHabilitaEditar();
    // After Incluir or Editar: the dispatcher's markers and the current company reset.
    void pRestauraCadastro();
};

} // namespace vemo
