#pragma once
// Package tool_operations_admin: TFrmPrinc_AdmOpe lists the administrative
// and operational reports of Rel_Cfg (ID_RelModulo 1), applies the chosen
// report's options and previews it by its form class; TQRFrm_ListPessoas is
// the people list it carries (clients, accredited clinics, service
// providers by its Tag), which "Salvar em Excel" also writes as a workbook.

#include "platform/packages/PackageForm.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace vemo {
class ClientDataSet;
class Report;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ListPessoas : public PackageForm {
    Q_OBJECT
public:
    TQRFrm_ListPessoas();
    ~TQRFrm_ListPessoas() override;

    Report* QuickRep1;
    ClientDataSet* CdsPessoas;

    // Loads the list the form's Tag chooses, once; "Ocorreu um erro ao
    // gerar o Relatório." when the server fails.
    void pCarregaPessoas();
    // The list's heading by the Tag.
    QString sTitulo() const;
};

class TFrmPrinc_AdmOpe : public PackageForm {
    Q_OBJECT
public:
    TFrmPrinc_AdmOpe();
    ~TFrmPrinc_AdmOpe() override;

    ClientDataSet* CdsRelatorios;
    QComboBox* DBLkpCmbRelatorios;
    QDateEdit* DtpDtaInicial;
    QDateEdit* DtpDtaFinal;
    QComboBox* CmbOrdem;
    QPushButton* BtnVisualizar;
    QPushButton* BtnSalvarExcel;
    QPushButton* BtnOk;

    // The chosen report's options (as a close-up of the box).
    void pAplicaOpcoes();
    void pVisualizar();
    // Writes the chosen report's list to the file; false when the report
    // carries no list or writing failed.
    bool fSalvarExcel(const QString& sArquivo);

protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace vemo::packs
