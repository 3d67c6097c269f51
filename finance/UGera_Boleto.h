#pragma once
// TFrmGera_Boleto: the bank-slip run, a form that is never shown. The
// launcher (pExecutaPacoteBoleto) sets its Hint to "empresa;titulo;parcela;"
// and its Tag to the mode, and runs its show handler; the batch screen
// leaves the Hint empty and gives the rows in CdsTitulos. For every row the
// title bkTitulo1 is filled (finance/UGera_BoletoRegras.h) and previewed
// (Tag 0), printed on the printer chosen once (1), mailed to the payer with
// a copy to the installation's SMTP account (2) or saved as PDF under
// "BOLETOS/mmyyyy" of the program folder (3). A slip that fails does not stop
// the others: each row's outcome is kept in Resultados and the end message
// names every slip that failed and why.

#include "UGera_BoletoRegras.h"

#include "platform/packages/PackageForm.h"

#include <functional>
#include <memory>

namespace vemo {

class ClientDataSet;

class TFrmGera_Boleto : public PackageForm {
    Q_OBJECT
public:
    explicit TFrmGera_Boleto(QWidget* parent = nullptr);
    ~TFrmGera_Boleto() override;

    std::unique_ptr<cobranca::TbkTitulo> bkTitulo1;
    ClientDataSet* CdsTitulos;

    // The outcome of each row of the last run, in the rows' order.
    QList<finance::ResultadoBoleto> Resultados;
    // Told after each slip (slips done, slips in the run): the batch
    // screen's progress.
    std::function<void(int iFeitos, int iTotal)> OnProgresso;

protected:
    void FormShow() override;

private:
    QString pExecutaBoleto(int iModo, const QStringList& Corpo, const QString& sCopia, const QString& sDocumento);

    QSet<QString> m_arquivos; // the PDFs this run wrote
};

} // namespace vemo
