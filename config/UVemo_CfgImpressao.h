#pragma once
// TFrmVemo_CfgImpressao: one print layout (the current row of the settings
// window's layouts) and its seven items: logo, title, company name,
// address, contact, date and time, page number. Each item is a row of
// Vemo_Formatacao on its own provider; Confirmar saves the layout and the
// items together, in one server transaction. Only the maintenance user
// opens it, and the server refuses the changes of anybody else.

#include "platform/ui/FormBase.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;

class TFrmVemo_CfgImpressao : public FormBase {
    Q_OBJECT
public:
    // Cds: the layouts of the settings window, on the layout to edit.
    explicit TFrmVemo_CfgImpressao(ClientDataSet* Cds, QWidget* parent = nullptr);

    // The seven items, in the order they are saved.
    enum Item { itLogo, itTitulo, itEmpresa, itEndereco, itContato, itData, itNroPag, kItens };
    struct ItemImpressao {
        ClientDataSet* Cds = nullptr;
        DataSource* Ds = nullptr;
        DBCheckBox* Exibe = nullptr;
        DBIndexComboBox* Alinhamento = nullptr;
        DBLookupComboBox* Fonte = nullptr;
        ClientDataSet* CdsFontes = nullptr;
        QComboBox* Tamanho = nullptr;
        QPushButton* Cor = nullptr;
        QPushButton* Estilo[3] = {}; // "B", "I", "U"
        QList<QWidget*> Dependentes; // enabled while Exibe is ticked
    };
    ItemImpressao Itens[kItens];

    QLabel* LbDsc_Impressao; // the layout's description, written by the opener
    DataSource* DsVemo_Impressao;
    DBCheckBox* DBCkbExibe_Cabecalho;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The style buttons: flips Fonte_Negrito, Fonte_Italico or Fonte_Sublinhado (0 on).
    void pEstilo(int iItem, int iEstilo);
    // A colour chosen for the item: stored as six hexadecimal digits.
    void pCor(int iItem, const QColor& Cor);
    void BtnOkClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    ClientDataSet* Layout() const;
    void pHabilita(int iItem);
    void pMostraEstilos(int iItem);
    void pMostraCor(int iItem);
    QList<QWidget*> m_dependentesCabecalho;
};

} // namespace vemo
