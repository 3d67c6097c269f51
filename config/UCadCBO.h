#pragma once
// TFrmCadCBO: an occupation of the CBO (module 3) with the description of
// its family and its synonyms (the job functions that carry its code).
// Shipped occupations open read-only; "Libera alteração", enabled for users
// with the edit right, unlocks the description and the table version.

#include "core/UCadastro.h"

class QTabWidget;

namespace vemo {

class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBMemo;

// The family code of an occupation code: its first four characters.
QString fFamiliaCodigo(const QString& sCod_CBO);

class TFrmCadCBO : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCBO(QWidget* parent = nullptr);

    DBEdit* DBEdCod_CBO;
    DBEdit* DBEdNom_Ocup;
    DBEdit* DBEdVersao;
    DBCheckBox* DBCkbStatus;
    QLabel* LbLibera;
    QLabel* LbTit_Familia;
    QTabWidget* PgcFamilia;
    DBMemo* DBMemoDescr_Familia;
    DBMemo* DBMemoCond_Exerc;
    DBMemo* DBMemoForm_Exp;
    DBGrid* DBGridSinonimos;
    ClientDataSet* CdsCBO_Familia;
    DataSource* DsCBO_Familia;
    ClientDataSet* CdsSinonimos;
    DataSource* DsSinonimos;

    // Unlocks the description and the version of a shipped occupation.
    void LbLiberaClick();
    // Leaving the code (or version) edit of a new occupation: the family of
    // a code other than the one last loaded is loaded, unsaved family text
    // dropped.
    void pSaiCodigo();

protected:
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void FormClose() override;

private:
    void pAbreFamilia(const QString& sCodigo);
    void PgcFamiliaChange(int iIndice);

    QString m_codigoCarregado;
    bool m_sinonimos = false;
};

} // namespace vemo
