#pragma once
// TFrmCadCli_TreiCap: one training of a client (the client record's
// CdsCli_TreiCap row, bound to DsLinha by the opener) with the employees who
// took part and the professionals who gave it. The training and its two
// lists are saved together, in one server transaction; "Gerar S-2245"
// releases the training (Status 2) and "Retificar Evento" reopens it (Status
// 1): the server derives the employees' S-2245 events from the saved
// release, and the form lists each employee's events and opens them in the
// event editor. The decisions (state, validation lines, who gave it) are
// clients/UTreiCapRegras.

#include "core/UCadastro.h"
#include "core/UCodigoLista.h"

class QLabel;
class QPushButton;
class QTabWidget;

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

class TFrmCadCli_TreiCap : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_TreiCap(QWidget* parent = nullptr);

    ClientDataSet* CdsTreiCap;      // the whole catalogue (active rows), loaded on demand
    ClientDataSet* CdsTreiCapAtual; // the training's catalogue row, shown until then
    ClientDataSet* CdsCli_TreiCapFunc;
    ClientDataSet* CdsCli_TreiCapProf;
    DataSource* DsCli_TreiCapFunc;
    DataSource* DsCli_TreiCapProf;
    DataSource* DseSocial_Eventos; // Tag: the pending-event count

    DBEdit* DBEdcodTreiCap;
    DBLookupComboBox* DBLkpCmbTreiCap;
    DBDataPicker* DtpdtTreiCap;
    DBEdit* DBEddurTreiCap;
    DBIndexComboBox* CmbmodTreiCap;
    DBIndexComboBox* CmbtpTreiCap;
    DBCheckBox* DBCkbindTreinAnt;
    DBMemo* DBMemoobservacao;
    QPushButton* BtnGerarS2245; // "Gerar S-2245" / "Retificar Evento"
    QLabel* LbGerarS2245;       // the explanation beside it
    QTabWidget* PgcListas;
    DBGrid* DBGridFuncionarios;
    QPushButton* BtnInFuncionario;
    QPushButton* BtnExFuncionario;
    DBGrid* DBGrideSocial_Eventos;
    DBGrid* DBGridProfissionais;
    QPushButton* BtnInProfissional;
    QPushButton* BtnExProfissional;

    ClientDataSet* Treinamento() const { return Linha(); }
    // The training was saved (the form's Tag 1).
    bool Gravado() const;
    int Pendentes() const;

    void BtnOkClick(QPushButton* Sender);
    void pLeRegistro();
    void BtnGerarS2245Click();
    void BtnInFuncionarioClick();
    void BtnExFuncionarioClick();
    void BtnInProfissionalClick();
    void BtnExProfissionalClick();
    // A double click on the event grid: the event in the editor.
    void DBGrideSocial_EventosDblClick();

protected:
    void FormShow() override;
    QList<ClientDataSet*> fSalvosJuntos() const override;

private:
    int fCliente() const;
    int fTreinamento() const;
    // The save of the training with its lists (the first one draws its id).
    void pSalva();
    void pValida();
    void pContaPendentes();
    // Fields and buttons by the status and the pending-event count.
    void pHabEdicao();
    void pHabListas();
    void pAbreEventos();
    // The lists' columns, titles and masks (again after a list is reopened).
    void pColunasListas();
    void pCarregaCatalogo();
    bool fTemAlteracoes() const;

    CodigoListaDef m_codigoDef; // bound to the opener's row at show
    CodigoLista* m_codigo = nullptr;
};

} // namespace vemo
