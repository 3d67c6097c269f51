#pragma once
// TFrmCadCli_ExMedPrePago: the prepaid package of clinical exams of a
// contract, opened by the contract form's "Exames Médicos Pré-Pagos" on a
// saved contract. One package row per contract (Cli_ExMedPrePago); its total
// is the contract's Qtde_ExMedPrePago. A stored package is shown locked until
// "Criar Novo Pacote" resets it; without one the form opens on a new row.
// Confirmar checks the package (total, monthly quantity, start and end) and
// saves the package and the contract's total together, in one transaction.

#include "core/UCadastro.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;

class TFrmCadCli_ExMedPrePago : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_ExMedPrePago(QWidget* parent = nullptr);

    // What the opener gives before showing the form: the contract's data
    // source (the client record's contract row, saved).
    DataSource* DsCli_Contrato = nullptr;

    ClientDataSet* CdsCli_ExMedPrePago;
    QComboBox* CmbVigencia;          // "Vigência Pacote"
    DBDataPicker* DtpDta_IniVigencia; // "Data Inicio Vigência"
    DBDataPicker* DtpDta_FinVigencia; // "Data Final Vigência" (computed)
    DBEdit* DBEdQtde_ExMedPrePago;    // the contract's total
    DBEdit* DBEdQtde_Mes;
    DBCheckBox* DBCkbAcumulaMes;
    DBEdit* DBEdQtde_RestMes;
    DBEdit* DBEdQtde_Realizado;
    QLineEdit* EdQtde_RestTotal;      // "Total Exames Restantes"
    QPushButton* BtnNovoPacote;       // "Criar Novo Pacote"

    ClientDataSet* Contrato() const;
    // "Criar Novo Pacote": asks, then resets the package and the contract's total.
    void BtnNovoPacoteClick();
    // A validity chosen or a start date given: the end dates follow.
    void pRecalculaDatas();

protected:
    void FormShow() override;
    void FormClose() override;
    void pValidaLinha() override;
    QList<ClientDataSet*> fSalvosJuntos() const override;

private:
    void pNovoPacote();
    void pTrava(bool bTravado);
    void pMostraRestantes();

    std::optional<bool> m_contratoAutoEdit; // set when shown
};

} // namespace vemo
