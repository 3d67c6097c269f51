#pragma once
// TFrmCadCNAE: an economic activity of the CNAE (module 1) with its risk
// degree, its RAT percentage and the CIPA sizing table of its class. Shipped
// activities open read-only; "Libera alteração", enabled for users with the
// edit right, unlocks them. The NTEP link opens the report of the CID-10
// intervals linked to the activity.

#include "core/UCadastro.h"

namespace vemo {

class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;

// The CIPA group code as the form shows it ("C18" -> "C-18").
QString fGrupoCIPAMascarado(const QString& sCod_CIPAGrupo);

class TFrmCadCNAE : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCNAE(QWidget* parent = nullptr);

    DBEdit* DBEdCod_CNAE;
    DBEdit* DBEdDescricao;
    DBEdit* DBEdGrau_Risco;
    DBEdit* DBEdPct_RAT;
    DBEdit* DBEdVersao;
    DBCheckBox* DBCkbStatus;
    QLabel* LbLibera;
    QLabel* LbNTEP;
    QLabel* LbCIPAGrupo;
    ClientDataSet* CdsCIPA;
    DataSource* DsCIPA;
    DBGrid* DBGridCIPA;

    void LbLiberaClick();
    // Opens the NTEP report of the activity.
    void LbNTEPClick();
    // Reads the CIPA sizing of the row's class.
    void pCarregaCIPA();

protected:
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
};

} // namespace vemo
