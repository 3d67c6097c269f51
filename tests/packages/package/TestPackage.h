#pragma once
// The package the test suite builds and launches: report forms, a tool form
// and a form whose work fails. Each form writes what happens to it into the
// application object's property "vemoPackageLog" (a list of texts), where
// the tests read it.
//
// Parameter string of the report forms: the number of rows, the PDF file that
// printing and the show handler write, each followed by ";".

#include "packages/support/UQR_Documento.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"

class QLabel;

namespace vemo::testpackage {

void Anota(const QString& text);

// QuickRep1 (rows "Registro n", page "Página n de m" from the report's Tag),
// QRCompositeReport1 (QuickRep1 and QuickRep2), and two more single reports:
// qrcSimples and QRCErrado.
class TQRFrm_Teste : public PackageForm {
    Q_OBJECT
public:
    TQRFrm_Teste();
    ~TQRFrm_Teste() override;

    ClientDataSet* CdsRegistros;
    Report* QuickRep1;
    Report* QuickRep2;
    CompositeReport* QRCompositeReport1;
    Report* qrcSimples;
    Report* QRCErrado;

protected:
    // Exports QuickRep1 to the PDF file of the parameters.
    void FormShow() override;

private:
    void leParametros();
    QString m_pdf;
};

// Its report and its show handler fail.
class TQRFrm_Erro : public PackageForm {
    Q_OBJECT
public:
    TQRFrm_Erro();
    ~TQRFrm_Erro() override;

    Report* QuickRep1;

protected:
    void FormShow() override;
};

// A tool form: shows its parameters in LbParametros.
class TFrmPrinc_Ferramenta : public PackageForm {
    Q_OBJECT
public:
    TFrmPrinc_Ferramenta();
    ~TFrmPrinc_Ferramenta() override;

    QLabel* LbParametros;

protected:
    void FormShow() override;
};

// A document form on its own connection: reads the postal code given as the
// first parameter and prints its street.
class TQRFrm_CEP : public packs::TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_CEP();

    ClientDataSet* CdsCEP;
    Report* QuickRep1;
};

} // namespace vemo::testpackage
