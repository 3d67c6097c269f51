#pragma once
// TFrmCadCli_ContrExCompl: the complementary exams a contract prices, opened
// by the contract form's "Exames Complementares" on a saved contract. For
// each exam: the contract's sale value in general and per exam kind and what
// it covers; below, on two tabs, its sale values per laboratory (a supplier
// marked as a laboratory, priced from its own price list) with the default
// laboratory drawn in green, and its prepaid package. Every change is saved
// the moment it is confirmed; the form only closes ("&Fechar").
//
// Removing an exam that the PCMSO of the contract's place lists is refused by
// the server with the exam and the map named; the exams removed before it
// stay removed. The exam's laboratories and package go with it on the
// server. A package is saved with the exam's total in one transaction.

#include "platform/ui/FormBase.h"

#include <QList>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;

class TFrmCadCli_ContrExCompl : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_ContrExCompl(QWidget* parent = nullptr);

    // What the opener gives before showing the form: the contract's data
    // source (saved) and the client's settings row (its price table).
    DataSource* DsCli_Contrato = nullptr;
    ClientDataSet* CdsCli_Ad = nullptr;

    ClientDataSet* CdsCli_ContrExCompl;
    ClientDataSet* CdsCli_ExComplFor;
    ClientDataSet* CdsCli_ExComplPrePago;
    DataSource* DsCli_ContrExCompl;
    DataSource* DsCli_ExComplFor;
    DataSource* DsCli_ExComplPrePago;

    QGroupBox* GbxExames; // "Exame - " + the current exam
    DBGrid* DBGridExames;
    QPushButton* BtnInExame; // "&Incluir" / "Confirmar"
    QPushButton* BtnExExame; // "&Excluir" / "Cancelar"
    QList<DBEdit*> DBEdVlr_Exame;   // standard, Adm, Per, Ret, Mud, Dem
    QList<DBCheckBox*> DBCkbCob_Exame; // "Coberto" of each
    QTabWidget* PgcExame;
    QWidget* TbsLaboratorios; // "Tabela de Venda por Laboratório"
    DBGrid* DBGridLaboratorios;
    QPushButton* BtnInLaboratorio;
    QPushButton* BtnExLaboratorio;
    QPushButton* BtnPadrao; // "Definir como Fornecedor Padrão" / "Sem Fornecedor Padrão"
    QList<DBEdit*> DBEdVlr_Laboratorio; // standard, Adm, Per, Ret, Mud, Dem
    QWidget* TbsPacote; // "Configuração Pacote Pré-Pagos"
    DBEdit* DBEdQtde_ExComplPrePago; // the exam's package total
    DBEdit* DBEdQtde_Mes;
    DBCheckBox* DBCkbAcumulaMes;
    DBEdit* DBEdVigencia;
    DBEdit* DBEdQtde_RestMes;
    DBEdit* DBEdQtde_Realizado;
    QLineEdit* EdQtde_RestTotal;
    QLineEdit* EdUsu_CadPacote;
    QLineEdit* EdDta_CadPacote;
    QPushButton* BtnInPacote;     // "&Incluir" / "Confirmar"
    QPushButton* BtnCancelaPacote; // "Cancelar"
    QPushButton* BtnFechar;

    ClientDataSet* Contrato() const;
    int fID_Contrato() const;
    int fID_Exame() const;

    void pIncluiExames();
    // Removes the selected exams (or the current one), one by one.
    void pExcluiExames();
    void pIncluiLaboratorios();
    void pExcluiLaboratorios();
    // "Definir como Fornecedor Padrão" / "Sem Fornecedor Padrão".
    void pAlternaPadrao();
    // "&Incluir" of the package: a new package (asking before it resets the
    // current one); "Confirmar": the checks, then the package and the exam's
    // total saved together.
    void pPacote();
    void pCancelaPacote();
    // The buttons and fields by the lists' states.
    void pHabBotoes();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMudouExame();
    void pAbreAba();
    void pMostraPacote();
    bool fEditandoPacote() const;
    void pConfirmaExame();
    void pCancelaExame();
    int m_exameMostrado = -1;
    bool m_pacoteNovo = false;
};

} // namespace vemo
